#!/usr/bin/env bash
# Keying through a real cwdaemon (no device, no sound) on a free loopback port: F1's expanded
# text and its speed reach the daemon, the speed keys change the speed of the next message,
# and Esc aborts a message on the air. What the daemon received is read from its own log.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
CWDAEMON=$(command -v cwdaemon || ls /usr/sbin/cwdaemon 2>/dev/null || true)
[ -n "$CWDAEMON" ] || { echo "SKIP: cwdaemon is not installed"; exit 77; }

DAEMON_LOG="$SCRATCH/cwdaemon.log"
DAEMON_PID=""
_stop_daemon() { [ -n "$DAEMON_PID" ] && kill "$DAEMON_PID" 2>/dev/null; DAEMON_PID=""; }
trap '_stop_daemon; e2e_cleanup' EXIT
_daemon_ready() { grep -q "starting generator" "$DAEMON_LOG" 2>/dev/null; }
_daemon_gone() { ! kill -0 "$DAEMON_PID" 2>/dev/null; }
_daemon_got() { grep -qF -- "$1" "$DAEMON_LOG"; }

# A free port: the daemon exits at once when its port is taken; try another.
for attempt in 1 2 3 4 5 6 7 8; do
    PORT=$((20000 + RANDOM % 40000))
    : >"$DAEMON_LOG"
    "$CWDAEMON" -n -d null -x n -p "$PORT" -y i -f "$DAEMON_LOG" >/dev/null 2>&1 &
    DAEMON_PID=$!
    deadline=$((SECONDS + E2E_TIMEOUT))
    until _daemon_ready || _daemon_gone; do
        ((SECONDS < deadline)) || e2e_fail "cwdaemon did not start"
        sleep 0.02
    done
    _daemon_ready && ! _daemon_gone && break
    DAEMON_PID=""
done
[ -n "$DAEMON_PID" ] || e2e_fail "no free port for cwdaemon"

# The previous setup: RA3AA, CW, OPERATING, CW port 8 (the outboard keyer), 40 WpM.
printf 'RA3AA\r\n411831\r\n31234\r\nT19 625\r\n' >"$SCRATCH/KELP.ini"
printf '[keyer]\ndevice = cwdaemon\ncwdaemon = 127.0.0.1:%s\n' "$PORT" >"$SCRATCH/Options.ini"
e2e_start
e2e_setup_first_start RA3AA
e2e_wait_row 22 "cwdaemon sender:"
e2e_wait_row 21 "cwdaemon 127.0.0.1:$PORT"

# F1: CQ TEST $ $ TEST with the own call, at 40 WpM, tagged for the reply.
e2e_keys F1
e2e_wait_for "F1 at the daemon" _daemon_got 'request: "CQ TEST RA3AA RA3AA TEST"'
_daemon_got 'escaped request: "<ESC>240"' || e2e_fail "no speed before F1's text"
_daemon_got 'escaped request: "<ESC>d25"' || e2e_fail "no PTT delay"
_daemon_got 'escaped request: "<ESC>hk1"' || e2e_fail "no reply request"
e2e_wait_for "the reply of F1" _daemon_got 'echoing "hk1" back'

# Two steps faster: the next message goes at 44 WpM.
e2e_keys M-F10 M-F10
e2e_wait_row 22 "44 WpM"
e2e_keys F3
e2e_wait_for "F3 at the daemon" _daemon_got 'request: "TU"'
_daemon_got 'escaped request: "<ESC>244"' || e2e_fail "no new speed before F3"

# Esc while F1 is on the air aborts it in the daemon; the screen answers meanwhile.
e2e_wait_for "the reply of F3" _daemon_got 'echoing "hk2" back'
e2e_keys F1
e2e_wait_for "the second F1 at the daemon" _daemon_got 'escaped request: "<ESC>hk3"'
e2e_keys Escape
e2e_wait_for "the abort at the daemon" _daemon_got 'requested aborting of message'
e2e_type "ua3aa"
e2e_wait_row 21 "UA3AA"

e2e_keys C-w
e2e_quit
echo PASS

# Small driver for the built program in a real terminal: tmux on its own socket, 80 x 25.
# Sourced by the robustness scripts. Needs KELP (the program) and WORK (a scratch folder).
#
#   start                 start the program in WORK (through a wrapper that records the pid
#                         and the exit code)
#   wait_for TEXT [SECS]  poll the screen until TEXT is on it; fails after the timeout
#   type KEYS...          send keys (tmux key names: Enter, Space, M-q, C-j, ...)
#   kill_at MS            SIGKILL the program MS milliseconds from now
#   row N                 one screen row, 1-based; screen: the whole screen
#   fail MESSAGE          report and stop the run

SKIP=77
export LC_ALL=C.UTF-8
SOCKET=${SOCKET:-kelp-robust-$$}
TERM_NAME=${TERM_NAME:-tmux-256color}
LANG_NAME=${LANG_NAME:-C.UTF-8}
CALL=${CALL:-UA3ABC}

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }

fail() {
    echo "FAIL: $*" >&2
    [ -n "${SEED:-}" ] && echo "replay with: SEED=$SEED${RELOAD_MS:+ RELOAD_MS=$RELOAD_MS}" >&2
    if tm has-session 2>/dev/null; then
        echo "--- screen ---" >&2
        tm capture-pane -p >&2 || true
    fi
    exit 1
}

need() {
    command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit $SKIP; }
    [ -x "$KELP" ] || { echo "SKIP: $KELP is not built"; exit $SKIP; }
}

# Ends the session and, should it have outlived its terminal, the program started last.
cleanup() {
    tm kill-server 2>/dev/null || true
    [ -n "${PID:-}" ] && kill -KILL "$PID" 2>/dev/null
    return 0
}

# Milliseconds since the epoch, for timeouts and measured durations.
now_ms() { date +%s%3N; }

pause_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# The wrapper: records the program's pid (exec keeps it) and its exit code.
write_wrapper() {
    cat >"$WORK/.run" <<EOF
#!/bin/bash
cd "$WORK" || exit 99
trap 'true' HUP # outlive a closed terminal long enough to record the program's exit
rm -f .pid .rc .stderr
bash -c 'echo \$\$ > .pid; exec "\$0"' "$KELP" 2>.stderr
echo \$? > .rc
EOF
    chmod +x "$WORK/.run"
}

# start [ENV=VALUE ...]: a fresh session with the program in it.
STARTS=0
start() {
    tm kill-server 2>/dev/null || true
    # A server of its own for each start: a new one never meets the old one still going away.
    STARTS=$((STARTS + 1))
    SOCKET=kelp-robust-$$-$STARTS
    rm -f "$WORK/.pid" "$WORK/.rc"
    write_wrapper
    # The pane stays after the program ended, so its last screen can still be read.
    tm start-server \; set -g remain-on-exit on \; set -s escape-time 10 \; \
        new-session -d -x 80 -y 25 -e "TERM=$TERM_NAME" -e "LANG=$LANG_NAME" \
        -e "LC_ALL=${LC_ALL_NAME:-}" -e LC_CTYPE= "$@" "$WORK/.run" || fail "tmux did not start"
    local deadline=$(($(now_ms) + 5000))
    until [ -s "$WORK/.pid" ]; do
        [ "$(now_ms)" -gt $deadline ] && fail "the program did not start"
        sleep 0.02
    done
    PID=$(cat "$WORK/.pid")
}

screen() { tm capture-pane -p; }
row() { tm capture-pane -p | sed -n "${1}p"; }
type() { tm send-keys "$@"; }

# wait_for TEXT [SECONDS]: 0 when the text shows up in time.
wait_for() {
    local deadline=$(($(now_ms) + ${2:-10} * 1000))
    while :; do
        screen | grep -aqF -- "$1" && return 0
        [ "$(now_ms)" -gt $deadline ] && return 1
        sleep 0.02
    done
}

must_see() { wait_for "$1" "${2:-10}" || fail "\"$1\" did not appear"; }

# wait_gone TEXT [SECONDS]
wait_gone() {
    local deadline=$(($(now_ms) + ${2:-10} * 1000))
    while screen | grep -aqF -- "$1"; do
        [ "$(now_ms)" -gt $deadline ] && return 1
        sleep 0.02
    done
}

alive() { kill -0 "$PID" 2>/dev/null; }

# wait_exit [SECONDS]: the exit code the wrapper recorded.
wait_exit() {
    local deadline=$(($(now_ms) + ${1:-10} * 1000))
    until [ -s "$WORK/.rc" ]; do
        [ "$(now_ms)" -gt $deadline ] && return 1
        sleep 0.02
    done
    cat "$WORK/.rc"
}

kill_at() {
    pause_ms "$1"
    kill -KILL "$PID" 2>/dev/null || true
    wait_exit 5 >/dev/null || fail "the program survived SIGKILL"
}

# The rows of the last-QSO list (rows 14..20, columns 4..54), empty rows dropped.
# Columns count characters, not bytes: the frame around the list is drawn in UTF-8.
qso_list() {
    local line
    screen | sed -n '14,20p' | while IFS= read -r line; do
        line=${line:3:51}
        line=${line%│} # the frame's right edge shares column 54
        line=${line%"${line##*[! ]}"}
        [ -n "$line" ] && printf '%s\n' "$line"
    done
    return 0
}

# The fixture: a station known from an earlier run, so Ctrl+J on the Station screen goes
# straight to the main screen; messages and points present so no missing-file box stops it.
make_station() {
    mkdir -p "$WORK"
    printf '%s\r\n41173 1\r\n3001\r\nT191625\r\n' "$CALL" >"$WORK/KELP.ini"
    {
        for i in 1 2 3 4 5 6 7 8 9; do printf 'F%d:  TEST%d\r\n' $i $i; done
        printf 'F10: TU\r\n + : TU $\r\n - : AGN\r\n \\ : QRZ\r\n ~ : CQ $\r\n'
        printf 'Ins = F5 + F2\r\n'
    } >"$WORK/Texts.lst"
    for i in 1 2 3 4 5 6 7; do printf '%d 2 3 4 5 6 7\r\n' $i; done >"$WORK/Points.lst"
    # One QSO early today, so the first clock tick finds no lower hour to ask a new period for.
    { log_header; printf '%s  14   CW  00:00  RA3AAA     3000   3001      -            \r\n' \
        "$(LC_ALL=C date -u +%b.%d.%Y | tr a-z A-Z)"; } >"$WORK/$CALL.log"
}

log_header() {
    local dashes
    dashes=$(printf '%072d' 0 | tr 0 -)
    printf '%s\r\n' "<START-OF-HEAD>" "Contest  : THE GRAND KELP CUP CW CONTEST" \
        "Station  : $CALL" "Entry    : SOAB " "Name     : Ivan Petrov" \
        "E-mail   : ivan@example.org" "Address  : Lenina 1" "Club     :" "Equipment:" \
        "Antennae :" "Comments :" "<END-OF-HEAD>" "$dashes" \
        "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL" \
        "                                                        pts pts  pts" \
        "$dashes" "<START-OF-LOG>"
}

# qso_lines FILE: the QSO lines of a log, without CR, header and trailer dropped.
qso_lines() {
    tr -d '\r' <"$1" | sed -n '/^<START-OF-LOG>$/,/^<END-OF-LOG>$/p' | sed '1d;/^<END-OF-LOG>$/d'
}

# Starts the program and takes the previous-setup shortcut to the main screen.
start_to_main() {
    start
    must_see "Station:" 10
    type C-j
    must_see "$CALL log:" 30
}

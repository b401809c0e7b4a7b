#!/usr/bin/env bash
# Keying through a serial keyer: a scripted one on a pseudo-terminal pair (made by the helper
# given as the second argument) sees host open and the settings, F2's text with the exchange,
# '+' and '-' as buffered speed changes, and host close at a quit and at SIGTERM.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
HELPER=$(realpath "$2")
[ -x "$HELPER" ] || e2e_fail "no fake keyer at $2"

KEYER_LOG="$SCRATCH/keyer.log"
KEYER_PID=""
_stop_keyer() { [ -n "$KEYER_PID" ] && kill "$KEYER_PID" 2>/dev/null; KEYER_PID=""; }
trap '_stop_keyer; e2e_cleanup' EXIT
_keyer_got() { grep -qxF -- "$1" "$KEYER_LOG"; }
_count() { grep -cxF -- "$1" "$KEYER_LOG"; }
_count_is() { [ "$(_count "$1")" = "$2" ]; }

"$HELPER" "$SCRATCH/keyer.name" "$KEYER_LOG" &
KEYER_PID=$!
e2e_wait_for "the fake keyer's terminal" test -s "$SCRATCH/keyer.name"
DEVICE=$(cat "$SCRATCH/keyer.name")

# The previous setup: RA3AA, CW, OPERATING, CW port 8, 34 WpM; F3 with '+' and '-'.
printf 'RA3AA\r\n411831\r\n31234\r\nT19 925\r\n' >"$SCRATCH/KELP.ini"
printf '[keyer]\ndevice = winkeyer\nwinkeyer = %s\n' "$DEVICE" >"$SCRATCH/Options.ini"
sed '3s/.*/F3:  TU +$ -QRZ/' "$E2E_DATA/Texts.lst" >"$SCRATCH/Texts.lst"
e2e_start
e2e_setup_first_start RA3AA
e2e_wait_row 22 "Winkeyer sender:"
e2e_wait_row 21 "Winkeyer 23 $DEVICE"
_keyer_got "open" || e2e_fail "no host open"
_keyer_got "speed 34" || e2e_fail "no speed at the start: $(cat "$KEYER_LOG")"

# F2 with a call typed: 5NN and the exchange, its zeros sent as T.
EXCHANGE=$(e2e_text 31 21 6 | tr -d ' ' | tr 0 T)
e2e_type "ua3aa"
e2e_keys F2
e2e_wait_for "F2 at the keyer" _keyer_got "text 5NN $EXCHANGE"

# F3: TU at the set speed, the own call 6 steps faster, QRZ 6 steps slower.
e2e_keys F3
e2e_wait_for "F3 at the keyer" _keyer_got "text QRZ"
# At 34 WpM (step 9): the call at step 3 (46 WpM), QRZ at step 15 (22 WpM).
expected=$'text TU \nbuffered speed 46\ntext RA3AA \nbuffered speed 22\ntext QRZ\ncancel speed'
grep -A5 -xF "text TU " "$KEYER_LOG" | diff - <(printf '%s\n' "$expected") >/dev/null ||
    e2e_fail "F3 at the keyer: $(grep -A5 -xF "text TU " "$KEYER_LOG")"

# A quit: host close.
e2e_keys C-w
e2e_quit
e2e_wait_for "host close at the quit" _count_is "close" 1

# Started again and stopped by SIGTERM: host close again.
"${T[@]}" kill-server
e2e_new_server
e2e_start
e2e_wait_text "CTRL+ENTER for previous setup"
e2e_step C-j
# Past the questions the previous setup still asks (no Points.lst, a new period).
for _ in 1 2 3 4 5; do
    _e2e_row_has 22 "Winkeyer sender:" && ! _e2e_has_text "(Y/N)" && break
    if _e2e_has_text "NEW PERIOD"; then e2e_step n; elif _e2e_has_text "(Y/N)"; then e2e_step y; else e2e_settle; fi
done
e2e_wait_for "the main screen" _e2e_row_has 22 "Winkeyer sender:"
e2e_wait_for "the second host open" _count_is "open" 2
kill -TERM "$(e2e_kelp_pid)"
e2e_wait_exit
e2e_wait_for "host close at SIGTERM" _count_is "close" 2
echo PASS

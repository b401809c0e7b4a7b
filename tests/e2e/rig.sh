#!/usr/bin/env bash
# The radio's CAT link against the real rig daemon with its dummy radio, started here on a free
# loopback port: the band follows the radio, a QSO keeps its frequency in the .frq side file and
# the Cabrillo export, the band key tunes the radio, a killed daemon shows "RIG?" while logging
# goes on, a new daemon on the same port is found again, and PTT over CAT leaves the keyed
# line's timing alone.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
for tool in rigctld rigctl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (libhamlib-utils)"; exit 77; }
done

PORT=$(e2e_free_port)
RIGPID=""
start_daemon() {
    rigctld -m 1 -P RIG -T 127.0.0.1 -t "$PORT" >/dev/null 2>&1 &
    RIGPID=$!
    e2e_wait_for "the rig daemon on port $PORT" _daemon_up
}
stop_daemon() {
    [ -n "$RIGPID" ] && kill "$RIGPID" 2>/dev/null && wait "$RIGPID" 2>/dev/null
    RIGPID=""
}
trap 'stop_daemon; e2e_cleanup' EXIT
# The operator at the radio: a second client of the daemon.
rig() {
    if [ "$1" = get_freq ]; then
        rigctl -m 2 -r "127.0.0.1:$PORT" f 2>/dev/null
    else
        rigctl -m 2 -r "127.0.0.1:$PORT" "$@" >/dev/null 2>&1
    fi
}
_daemon_up() { rig get_freq >/dev/null; }
_radio_at() { [ "$(rig get_freq)" = "$1" ]; }
frq_line() { sed -n "${1}p" "$SCRATCH/UA3DX.frq" | tr -d '\r'; }
log_band() {  # the band column of QSO line N
    grep -a '^[A-Z][A-Z][A-Z]\.[0-9][0-9]\.' "$SCRATCH/UA3DX.log" | sed -n "${1}p" | cut -c14-16
}

start_daemon
rig F 7012300
printf '[rig]\r\nport = 127.0.0.1:%s\r\npoll_ms = 250\r\n' "$PORT" >"$SCRATCH/Options.ini"
e2e_start
e2e_setup_first_start UA3DX

# The radio at 7.0123 MHz: band 7 and the frequency on the top row.
e2e_wait_row 1 "RIG 7012.3"
e2e_wait_row 21 " 7  "
e2e_expect_text 13 1 "RIG 7012.3 "
e2e_expect_colours 13 1 10 0

# A QSO on 7 keeps 7012300 in the side file, beside a log line as always.
e2e_type "rk3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RK3AA"
e2e_expect_eq "band of QSO 1" "7  " "$(log_band 1)"
e2e_expect_eq ".frq line 1" 7012300 "$(frq_line 1)"

# The operator turns the radio to 21 MHz: the band follows within two polls (0.5 s here; the
# wait allows for a slow machine).
rig F 21025000
e2e_wait_row 21 " 21 "
e2e_wait_row 1 "RIG 21025.0"

# Alt+B: the next band, and the radio tuned to it.
e2e_step M-b
e2e_wait_row 21 " 28 "
e2e_wait_for "the radio on 28025000" _radio_at 28025000
e2e_wait_row 1 "RIG 28025.0"

# The daemon killed: "RIG?", and logging goes on with the band it had.
stop_daemon
e2e_wait_row 1 "RIG?"
e2e_expect_colours 13 1 14 4
e2e_type "ua3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "UA3AA"
e2e_expect_eq "band of QSO 2" "28 " "$(log_band 2)"
e2e_expect_eq ".frq line 2" "" "$(frq_line 2)"
e2e_expect_eq ".frq lines" 2 "$(wc -l <"$SCRATCH/UA3DX.frq")"

# A new daemon on the same port is found again (its dummy radio starts off every band).
start_daemon
E2E_TIMEOUT=20 e2e_wait_row 1 "OUT OF BAND"
rig F 14025000
e2e_wait_row 21 " 14 "
e2e_wait_row 1 "RIG 14025.0"

e2e_quit
e2e_expect_eq ".frq lines at the end" 2 "$(wc -l <"$SCRATCH/UA3DX.frq")"
# The Cabrillo export written at the quit: the radio's frequency in kHz, the band edge without.
cbr=$(tr -d '\r' <"$SCRATCH/UA3DX.cbr")
grep -q '^QSO: *7012 .* RK3AA ' <<<"$cbr" || e2e_fail "no QSO on 7012 kHz: $cbr"
grep -q '^QSO: *28000 .* UA3AA ' <<<"$cbr" || e2e_fail "no QSO on the 28 MHz edge: $cbr"

# Restarted in CW on COM1 (a recording line) with PTT over CAT: the keyboard sender keys the
# radio (T 1) and the line's dots keep their length, with RTS never raised; Esc releases it.
"${T[@]}" kill-server
sed -i '2s/^\(.\)./\11/; 2s/^\(...\)./\11/' "$SCRATCH/KELP.ini"
for i in 1 2 3 4 5 6 7; do printf '%d 2 3 4 5 6 7\r\n' $i; done >"$SCRATCH/Points.lst"
printf '[rig]\r\nport = 127.0.0.1:%s\r\nptt = cat\r\n' "$PORT" >"$SCRATCH/Options.ini"
e2e_new_server
e2e_start_recorded
e2e_take_previous_setup
e2e_wait_row 1 "RIG 14025.0"
e2e_expect_eq ".frq lines after the restart" 2 "$(wc -l <"$SCRATCH/UA3DX.frq")"
_ptt_is() { [ "$(rigctl -m 2 -r "127.0.0.1:$PORT" t 2>/dev/null)" = "$1" ]; }
_ptt_is 0 || e2e_fail "PTT on before any CW"
e2e_step M-s
e2e_type "20"
e2e_step Enter
e2e_wait_row 22 "20 WpM"
: >"$LINE_LOG"
e2e_step M-k
e2e_wait_row 22 "KeyBoard sender:"
e2e_type "55"  # ten dots
E2E_TIMEOUT=20 e2e_wait_for "ten dots keyed" _e2e_line_up_after 10
e2e_wait_for "PTT on over CAT" _ptt_is 1
e2e_step Escape
e2e_wait_for "PTT off over CAT" _ptt_is 0
dot=$(awk '$2 == 1 && down == 0 { down = $1 } $2 == 0 && down != 0 { print $1 - down; down = 0 }' \
    "$LINE_LOG" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
((dot * 100 > 60000 * 95 && dot * 100 < 60000 * 105)) ||
    e2e_fail "20 WpM with the rig: dots of $dot us, not about 60000 us"
echo "20 WpM with PTT over CAT: dot $dot us (ideal 60000 us)"
awk '$3 != 0 { exit 1 }' "$LINE_LOG" || e2e_fail "RTS raised with PTT over CAT: $(head "$LINE_LOG")"
echo "PASS"

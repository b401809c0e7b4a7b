#!/usr/bin/env bash
# Three positions of one station on a real engine (one nats-server on a loopback port), each
# kelp in its own tmux: the mark on the top row counts them, a QSO logged at position 1 is a
# dupe at position 2, a position killed with SIGKILL and started again sends what it logged
# and catches up with what the others logged meanwhile, and every position ends with the same
# totals. A new period started at position 1 (Alt+P and Y) starts at the others: a call
# being typed there stops being a dupe. At the end `kelp export --station cabrillo` at position 1
# holds every position's QSOs once, each with its position.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/station_lib.sh"
e2e_init "$1"
station_init "$1"
station_start 1 || e2e_fail "the engine did not start"

positions=(1 2 3)
_stop_all() { station_stop_positions; }
trap '_stop_all; station_cleanup; e2e_cleanup' EXIT

station_make_positions

_start() {
    _at "$1"
    e2e_start "$(_folder "$1")"
}
for n in "${positions[@]}"; do
    _start "$n"
    e2e_setup_first_start UA3DX
done
for n in "${positions[@]}"; do
    _at "$n"
    e2e_wait_row 1 "NET 3/3"
done


_log 1 RK3AA 015
e2e_wait_for "RK3AA (logged at 1) a dupe at 2" _dupe_at 2 RK3AA

# Position 3 dies with its QSO just logged and comes back: nothing lost, nothing doubled.
_log 3 RA1AA 002
kill -KILL "$(_at 3; e2e_pane '#{pane_pid}')"
_log 2 RA4FA 010
_at 3
e2e_wait_exit
"${T[@]}" kill-server 2>/dev/null
_start 3
e2e_setup_first_start UA3DX
e2e_wait_row 1 "NET 3/3"
_all_show 3
grep -c 'RA1AA' "$(_folder 3)/UA3DX.log" | grep -qx 1 || e2e_fail "position 3's log: $(cat "$(_folder 3)/UA3DX.log")"

# The engine stopped and started again while the positions log: NET? meanwhile, then all
# catch up.
station_stop 1
_at 1
e2e_wait_row 1 "NET?"
_log 1 RA9AA 001
station_run 1 && station_wait_ready 1 || e2e_fail "the engine did not come back"
_all_show 4

# Alt+P and Y at position 1: RK3AA, a dupe being typed at position 2, is a new call there.
_at 2
e2e_type "rk3aa"
e2e_wait_row 21 "DUPE"
_at 1
e2e_keys M-p
e2e_wait_row 22 "NEW PERIOD"
e2e_step y
e2e_settle
_at 2
_no_dupe() { ! _e2e_row_has 21 "DUPE"; }
e2e_wait_for "RK3AA no longer a dupe at position 2" _no_dupe
e2e_keys C-w
e2e_settle
_log 2 RK3AA 015
_all_show 5

# The station's Cabrillo, written at position 1 from its copy of the stream: each position's
# QSOs, as its own log holds them, once, with the position in the transmitter column.
out=$(cd "$(_folder 1)" && "$KELP" export --station cabrillo UA3DX.log 2>"$SCRATCH/export.err") ||
    e2e_fail "kelp export --station cabrillo failed: $(cat "$SCRATCH/export.err")"
e2e_expect_eq "kelp export --station cabrillo" "UA3DX-station.cbr" "$out"
cbr="$(_folder 1)/UA3DX-station.cbr"
grep -q '^CATEGORY-OPERATOR: MULTI-OP' "$cbr" || e2e_fail "no MULTI-OP: $(cat "$cbr")"
for n in "${positions[@]}"; do
    want=$(awk '/^<START-OF-LOG>/ { f = 1; next } /^<END-OF-LOG>/ { f = 0 }
                f && length($0) >= 52 { c = substr($0, 30, 10); gsub(/ /, "", c); print c }' \
        "$(_folder "$n")/UA3DX.log" | tr -d '\r' | sort | tr '\n' ' ')
    got=$(tr -d '\r' <"$cbr" | awk -v n="$n" '/^QSO:/ && $NF == n { print $9 }' | sort | tr '\n' ' ')
    e2e_expect_eq "position $n's QSOs in the station's Cabrillo" "$want" "$got"
done
[ "$(grep -c '^QSO:' "$cbr")" = 5 ] || e2e_fail "the station's Cabrillo: $(cat "$cbr")"
echo "PASS"

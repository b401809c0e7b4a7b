#!/usr/bin/env bash
# Restarts with the previous-setup shortcut: the stored exchange gives the serial sent next,
# and the points come from the Points.lst row of the stored own zone, for the new QSO and for
# the replayed one alike.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start UA3DX
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit

# Own zone 3 with serial 57 stored; the zone-3 row of Points.lst gives 5 points for every zone.
sed -i '3s/^.*\r$/3057\r/' "$SCRATCH/KELP.ini"
printf '1 1 1 1 1 1 1\r\n2 2 2 2 2 2 2\r\n5 5 5 5 5 5 5\r\n' >"$SCRATCH/Points.lst"

_restart() {
    e2e_new_server
    e2e_start
    e2e_wait_text "CTRL+ENTER for previous setup"
    e2e_step C-j
    e2e_wait_row 1 "Alt+H = HELP"
    e2e_settle
    if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
    e2e_wait_for "the main screen" _e2e_on_main_screen
}
_quit() {
    e2e_keys M-q
    e2e_wait_row 22 "quit"
    e2e_type y
    e2e_wait_exit
}
_restart
e2e_expect_text 31 21 "3057"
e2e_type "rk3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RK3AA"
grep -qE "RK3AA +3057 +2015 +5 +10 +50 +3A" "$SCRATCH/UA3DX.log" ||
    e2e_fail "the QSO line: $(grep RK3AA "$SCRATCH/UA3DX.log")"
e2e_expect_text 31 21 "3058"
_quit
e2e_expect_eq "the exchange stored" "3058" "$(sed -n 3p "$SCRATCH/KELP.ini" | tr -d '\r')"

# Once more: the replayed QSO keeps its 5 points.
_restart
_quit
grep -qE "RK3AA +3057 +2015 +5 +10 +50 +3A" "$SCRATCH/UA3DX.log" ||
    e2e_fail "the replayed line: $(grep RK3AA "$SCRATCH/UA3DX.log")"
grep -q "^Total       1     5    10    50    50" "$SCRATCH/UA3DX.log" ||
    e2e_fail "the totals: $(grep ^Total "$SCRATCH/UA3DX.log")"
echo PASS

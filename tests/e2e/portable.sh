#!/usr/bin/env bash
# A portable QSO on a real terminal: UA9ABC working in 3S is logged as UA9ABC/3 with 3S; after a
# quit, a restart and two rewrites (delete and undelete) its line and the totals are unchanged.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start UA3DX
e2e_type "ua9abc/3s"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "UA9ABC/3"
line=$(grep "UA9ABC/3" "$SCRATCH/UA3DX.log" | tr -d '\r')
[[ $line =~ UA9ABC/3\ +[0-9]+\ +2015\ +11\ +10\ +50\ +3S$ ]] || e2e_fail "the live line: $line"
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit
total=$(grep "^Total" "$SCRATCH/UA3DX.log" | tr -d '\r')

for i in 1 2 3 4 5 6 7; do printf '12 11 12 13 16 19 23\r\n'; done >"$SCRATCH/Points.lst"
e2e_new_server
e2e_start
e2e_wait_text "CTRL+ENTER for previous setup"
e2e_step C-j
e2e_wait_row 1 "Alt+H = HELP"
e2e_settle
if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
e2e_wait_for "the main screen" _e2e_on_main_screen
e2e_wait_row 20 "UA9ABC/3"
e2e_expect_eq "the replayed line" "$line" "$(grep "UA9ABC/3" "$SCRATCH/UA3DX.log" | tr -d '\r')"

# A second QSO, deleted and brought back: two rewrites of the whole log.
e2e_type "ra3aa"
e2e_step Space
e2e_type "016"
e2e_step C-j
e2e_wait_row 20 "RA3AA"
e2e_step M-y
e2e_wait_row 20 "UA9ABC/3"
e2e_expect_eq "the line after a rewrite" "$line" "$(grep "UA9ABC/3" "$SCRATCH/UA3DX.log" | tr -d '\r')"
e2e_step M-u
e2e_wait_row 20 "RA3AA"
e2e_expect_eq "the line after a second rewrite" "$line" \
    "$(grep "UA9ABC/3" "$SCRATCH/UA3DX.log" | tr -d '\r')"
e2e_step M-y
e2e_wait_row 20 "UA9ABC/3"
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit
e2e_expect_eq "the totals" "$total" "$(grep "^Total" "$SCRATCH/UA3DX.log" | tr -d '\r')"
e2e_expect_eq "the side file" "UA9ABC/3 22" "$(tr -d '\r' <"$SCRATCH/UA3DX.prt")"
echo PASS

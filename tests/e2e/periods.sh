#!/usr/bin/env bash
# Periods on a real terminal. Alt+P and Y, and the same station again in the new period: the
# score table, `kelp export cabrillo`, the summary and, after a restart, the band table all
# give the same score. N to the NEW PERIOD question at midnight: the same station after it is
# a dupe, and still is after a restart.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v faketime >/dev/null || { echo "SKIP: faketime is not installed"; exit 77; }

_start_at() {  # FOLDER FAKETIME-SPEC
    e2e_prepare_folder "$1"
    e2e_start "$1" "$(e2e_faketime_command "$2")"
}
# A later start: the previous setup, the built-in points row taken (Y: no Points.lst).
_restart_at() {  # FOLDER FAKETIME-SPEC
    e2e_new_server
    _start_at "$1" "$2"
    e2e_wait_text "CTRL+ENTER for previous setup"
    e2e_step C-j
    e2e_wait_text "OK ? (Y/N)"
    e2e_step y
    e2e_wait_row 1 "Alt+H = HELP"
    e2e_settle
    if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
    e2e_wait_for "the main screen" _e2e_on_main_screen
}
_log_qso() {  # CALL NUMBER
    e2e_type "$1"
    e2e_step Space
    e2e_type "$2"
    e2e_step C-j
    e2e_wait_row 20 "${1^^}"
}
_final_score() {  # FOLDER: the sum of the log's score table
    tr -d '\r' <"$1/UA3DX.log" | sed -n 's/^FINAL SCORE:.* = *//p' | tail -n 1
}
_line_of() {  # FOLDER CALL TIME: the log line of CALL at TIME
    tr -d '\r' <"$1/UA3DX.log" | grep -E "  $3  $2 " || true
}

# Alt+P and Y: RA3AAA counts again on 14.
DAY=$SCRATCH/day
_start_at "$DAY" '@2027-02-06 14:00:00'
e2e_setup_first_start UA3DX
_log_qso ra3aaa 015
_log_qso rw9ab 015
e2e_keys M-p
e2e_wait_row 22 "NEW PERIOD"
e2e_step y
e2e_settle
_log_qso ra3aaa 015
e2e_wait_row 11 "Sum    3    34   20  150  100"
e2e_quit
score=$(_final_score "$DAY")
e2e_expect_eq "the score table" 304 "$score"
claimed=$(cd "$DAY" && "$KELP" export cabrillo >/dev/null && tr -d '\r' <UA3DX.cbr |
    sed -n 's/^CLAIMED-SCORE: //p')
e2e_expect_eq "kelp export cabrillo" "$score" "$claimed"
grep -q "Claimed score: *$score\b" "$DAY/UA3DX.sum" || e2e_fail "the summary: $(cat "$DAY/UA3DX.sum")"
_restart_at "$DAY" '@2027-02-06 14:20:00'
e2e_expect_text 25 11 "Sum    3    34   20  150  100"
e2e_quit
e2e_expect_eq "the score table after the restart" "$score" "$(_final_score "$DAY")"

# N at midnight: RA3AAA after midnight is a dupe, live and after a restart.
NIGHT=$SCRATCH/night
e2e_new_server
_start_at "$NIGHT" '@2027-02-06 23:59:45'
e2e_setup_first_start UA3DX
_log_qso ra3aaa 015
E2E_TIMEOUT=40 e2e_wait_row 22 "NEW PERIOD"
e2e_step n
e2e_settle
_log_qso ra3aaa 015
line=$(_line_of "$NIGHT" RA3AAA "00:0[0-9]")
[[ $line == *"2015       -"* ]] || e2e_fail "not a dupe after N at midnight: \"$line\""
e2e_quit
score=$(_final_score "$NIGHT")
_restart_at "$NIGHT" '@2027-02-07 00:10:00'
e2e_quit
e2e_expect_eq "the dupe after the restart" "$line" "$(_line_of "$NIGHT" RA3AAA "00:0[0-9]")"
e2e_expect_eq "the score table after the restart" "$score" "$(_final_score "$NIGHT")"
echo PASS

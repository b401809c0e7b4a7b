#!/usr/bin/env bash
# Operating on a real terminal: the zone digit filled in, the band and exchange keys, the help,
# oblast and period panes, a logged QSO in the log file; then, restarted in CW with the
# previous setup, the auto-CQ label, the ORCA style, the keyboard sender and the message
# editor writing Texts.lst.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
_colours_are() { [ "$(e2e_colours "$1" "$2")" = "$3 $4" ]; }
e2e_start
e2e_setup_first_start UA3DX

# A Russian call and Space: its zone digit (3D: zone 2) comes into the number field; a
# foreign call leaves the field alone.
e2e_type "rk3aa"
e2e_step Space
e2e_wait_text "2"
e2e_expect_text 37 21 "2    "
e2e_keys C-w
e2e_type "dl1abc"
e2e_step Space
e2e_expect_text 37 21 "     "
e2e_keys C-w

# Alt+V and Alt+B step the band on the status line, wrapping round.
e2e_expect_text 4 21 "14 "
e2e_step M-b
e2e_wait_row 21 " 21 "
e2e_keys M-b M-b
e2e_wait_row 21 " 1.8"
e2e_step M-v
e2e_wait_row 21 " 28 "
e2e_keys M-b M-b M-b M-b
e2e_wait_row 21 " 14 "

# Alt+N edits the sent exchange in columns 31..36: "25" becomes 2005.
e2e_step M-n
e2e_keys BSpace BSpace BSpace BSpace BSpace
e2e_type "25"
e2e_step Enter
e2e_wait_for "the new exchange" _e2e_row_has 21 "2005"
e2e_expect_text 31 21 "2005"

# Alt+H pages the help; Alt+O brings the oblast list back; Alt+P asks on row 22.
e2e_step M-h
e2e_wait_text "PgUp"
e2e_expect_text 56 2 "Alt+A  Set AUTO-CQ delay"
e2e_step PageDown
e2e_wait_text "Alt+X  Exit program"
e2e_step M-o
e2e_wait_text "RUSSIAN OBLASTs:"
e2e_step M-p
e2e_wait_row 22 "Do you want to start NEW PERIOD? (Y/N) ?"
e2e_type n
e2e_wait_for "the frame line back" _e2e_row_has 22 "──────────────────"

# A QSO logged with Ctrl+J: in the last-QSO list and in the log file, with its points.
e2e_type "rk3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RK3AA"
grep -q "  RK3AA      2005   2015      11  10  50  3A" "$SCRATCH/UA3DX.log" ||
    e2e_fail "the log file lacks the QSO line: $(tail -n 2 "$SCRATCH/UA3DX.log")"
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit
grep -q "FINAL SCORE:" "$SCRATCH/UA3DX.log" || e2e_fail "no score table after the quit"
"${T[@]}" kill-server

# Restart in CW with no port: the shortcut on the Station screen, then the CW keys.
sed -i '2s/^\(.\)./\11/; 2s/^\(...\)./\17/' "$SCRATCH/KELP.ini"
e2e_new_server
e2e_start
e2e_wait_text "CTRL+ENTER for previous setup"
e2e_step C-j
e2e_wait_text "Points.lst"
e2e_type y
e2e_wait_for "the main screen" _e2e_row_has 1 "Alt+H = HELP"
e2e_wait_row 20 "RK3AA"
e2e_wait_row 25 "LYNX"
e2e_expect_text 32 21 "006"

# F10: "AUTO" in white while the auto-CQ runs; a typed call stops it.
e2e_step F10
e2e_wait_for "AUTO in white" _colours_are 59 24 15 0
e2e_type "u"
e2e_wait_for "AUTO back in cyan" _colours_are 59 24 3 0
e2e_expect_text 20 21 "U"
e2e_keys C-w

# Shift+Tab: the ORCA style.
e2e_step BTab
e2e_wait_row 25 "ORCA"

# Alt+K: the keyboard sender's label, and back with Esc.
e2e_step M-k
e2e_wait_row 22 "KeyBoard sender:"
e2e_step Escape
e2e_wait_row 22 "FuncKeys sender:"

# Alt+T: the message editor; a changed third message is on disk after Esc.
e2e_step M-t
e2e_wait_text "SENDING TEXTs EDITION:"
e2e_keys Down Down
e2e_type " xyz"
e2e_wait_text "TU XYZ"
e2e_step Escape
e2e_wait_text "RUSSIAN OBLASTs:"
sed -n 3p "$SCRATCH/Texts.lst" | grep -q "^F3:  TU XYZ" ||
    e2e_fail "Texts.lst was not rewritten: $(sed -n 3p "$SCRATCH/Texts.lst")"
echo PASS

#!/usr/bin/env bash
# The entry line on a real terminal: the typed call, Space to the number field, digits,
# Backspace, Ctrl+W and Esc, each with the cursor where the operator expects it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start DL1ABC

# A call, upper-cased, from column 20; the cursor after its last character.
e2e_type "ok1ab"
e2e_wait_cursor 25 21
e2e_expect_text 20 21 "OK1AB      "
e2e_expect_colours 20 21 1 7

# Space moves to the number field (column 37); digits go there.
e2e_step Space
e2e_wait_cursor 37 21
e2e_type "123"
e2e_wait_cursor 40 21
e2e_expect_text 37 21 "123"
e2e_expect_text 20 21 "OK1AB"

# Backspace deletes before the cursor; at column 1 of the number field it goes back to the end
# of the call without deleting anything.
e2e_step BSpace
e2e_wait_cursor 39 21
e2e_expect_text 37 21 "12 "
e2e_keys BSpace BSpace
e2e_wait_cursor 37 21
e2e_expect_text 37 21 "   "
e2e_step BSpace
e2e_wait_cursor 25 21
e2e_expect_text 20 21 "OK1AB"
# ... and in the call field it deletes the last letter.
e2e_step BSpace
e2e_wait_cursor 24 21
e2e_expect_text 20 21 "OK1A "

# Ctrl+W clears both fields and goes back to the start of the call.
e2e_step Space
e2e_type "59"
e2e_wait_cursor 39 21
e2e_step C-w
e2e_wait_cursor 20 21
e2e_expect_text 20 21 "           "
e2e_expect_text 37 21 "  "

# Esc alone (not an Alt key) clears the active field.
e2e_type "ua9xyz"
e2e_wait_cursor 26 21
e2e_step Escape
e2e_wait_cursor 20 21
e2e_expect_text 20 21 "      "
# An Esc followed at once by a letter is Alt+letter, not Esc and a letter: Alt+W clears the
# entry as Ctrl+W does, and no W is typed.
e2e_type "dk0aa"
e2e_wait_cursor 25 21
e2e_step M-w
e2e_wait_cursor 20 21
e2e_expect_text 20 21 "      "

# Ctrl+C is a key like any other: the program goes on.
e2e_keys C-c
e2e_type "ok2"
e2e_wait_cursor 23 21
e2e_expect_text 20 21 "OK2"
[ "$(e2e_pane '#{pane_dead}')" = 0 ] || e2e_fail "Ctrl+C ended the program"
echo PASS

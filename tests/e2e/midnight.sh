#!/usr/bin/env bash
# Midnight on a real terminal: Y to the NEW PERIOD question, typed together with the next call,
# loses none of its letters.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v faketime >/dev/null || { echo "SKIP: faketime is not installed"; exit 77; }
e2e_start "$SCRATCH" "$(e2e_faketime_command '@2027-03-01 23:59:35')"
e2e_setup_first_start UA3DX
E2E_TIMEOUT=40 e2e_wait_row 22 "NEW PERIOD"
e2e_type "yrk3aa"
e2e_wait_for "the call on the entry line" _e2e_row_has 21 "RK3AA"
e2e_expect_text 20 21 "RK3AA"
e2e_wait_for "the frame line back" _e2e_row_has 22 "──────────────────"
echo PASS

#!/usr/bin/env bash
# Ways out of the program on a real terminal: Alt+X and its confirmation, Alt+X on a setup
# screen, a SIGTERM; each leaves the terminal as it was.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Alt+X on the main screen asks; Y ends the program with code 0.
e2e_start_shell
e2e_run_from_shell "$SCRATCH/quit"
e2e_setup_first_start DL1ABC
e2e_keys M-x
e2e_wait_row 22 "quit"
e2e_keys y
e2e_wait_text "kelp-exit=0"
e2e_expect_terminal_restored
[ -f "$SCRATCH/quit/KELP.ini" ] || e2e_fail "the confirmed quit wrote no KELP.ini"
e2e_new_server

# Alt+X on the first setup screen ends the program at once, code 0.
e2e_start_shell
e2e_run_from_shell "$SCRATCH/setup"
e2e_to_station_screen
e2e_keys M-x
e2e_wait_text "kelp-exit=0"
e2e_expect_terminal_restored
e2e_new_server

# SIGTERM ends the program with the terminal restored (code 128 + 15).
e2e_start_shell
e2e_run_from_shell "$SCRATCH/term"
e2e_to_station_screen
kill -TERM "$(e2e_kelp_pid)"
e2e_wait_text "kelp-exit=143"
e2e_expect_terminal_restored
e2e_new_server

# The terminal hanging up ends the program too, instead of leaving it spinning on a dead
# terminal.
e2e_start "$SCRATCH/hup"
e2e_to_station_screen
pid=$(e2e_kelp_pid)
"${T[@]}" kill-server 2>/dev/null
gone() { ! kill -0 "$pid" 2>/dev/null; }
e2e_wait_for "kelp to end after the hang-up" gone
echo PASS

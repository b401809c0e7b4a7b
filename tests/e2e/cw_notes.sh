#!/usr/bin/env bash
# The start-up notes of a CW start on a real terminal: a keyer named in Options.ini while
# KELP.ini keeps COM1 (the previous-setup shortcut) is told in a notice with what to do, and
# the CW line says where the sidetone goes (a sound card asked for that cannot be opened);
# Ctrl+S says "SIDETONE OFF" and "SIDETONE ON" for a moment, without waiting for a key.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_prepare_cw_on_com1
printf '[keyer]\ndevice = cwdaemon\n[sidetone]\noutput = sound\ndevice = kelp-no-such-card\n' \
    >"$SCRATCH/Options.ini"
e2e_new_server
e2e_start_recorded
e2e_wait_text "CTRL+ENTER for previous setup"
e2e_step C-j
e2e_wait_text "cwdaemon IN Options.ini IS NOT THE CW PORT"
e2e_wait_text "choose it on the CW port screen"
e2e_step Enter
e2e_wait_row 1 "Alt+H = HELP"
e2e_settle
if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
e2e_wait_for "the main screen" _e2e_on_main_screen
e2e_row 21 | grep -qE "(NO CARD: TO PC SPEAKER|SILENT: NO CARD, SPEAKER)" ||
    e2e_fail "no sidetone note on the CW line"

e2e_keys C-s
e2e_wait_row 22 "SIDETONE OFF"
E2E_TIMEOUT=5 e2e_wait_for "the message to go" _e2e_row_has 22 "──────────────────"
e2e_keys C-s
e2e_wait_row 22 "SIDETONE ON"
e2e_quit
echo PASS

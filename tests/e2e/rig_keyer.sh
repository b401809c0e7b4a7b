#!/usr/bin/env bash
# Keying through the radio's own keyer over CAT, against the real rig daemon with its dummy
# radio on a free loopback port: F1's text and its speed reach the radio, Esc stops it. What
# the radio was told is read from the daemon's trace.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v rigctld >/dev/null || { echo "SKIP: rigctld is not installed (libhamlib-utils)"; exit 77; }

PORT=$(e2e_free_port)
TRACE="$SCRATCH/rigctld.log"
rigctld -m 1 -T 127.0.0.1 -t "$PORT" -vvvvv >"$TRACE" 2>&1 &
RIGPID=$!
trap 'kill "$RIGPID" 2>/dev/null; e2e_cleanup' EXIT
_told() { grep -aqF -- "$1" "$TRACE"; }

# The previous setup: RA3AA, CW, OPERATING, CW port 8, 40 WpM.
printf 'RA3AA\r\n411831\r\n31234\r\nT19 625\r\n' >"$SCRATCH/KELP.ini"
printf '[rig]\nport = 127.0.0.1:%s\n[keyer]\ndevice = rig\n' "$PORT" >"$SCRATCH/Options.ini"
e2e_start
e2e_setup_first_start RA3AA
e2e_wait_row 22 "Rig CW   sender:"
e2e_wait_row 21 "Rig CW over CAT"
e2e_wait_for "the rig link" _told "rig_get_freq"

e2e_keys F1
e2e_wait_for "F1's speed at the radio" _told "L 'currVFO' 'KEYSPD' '40'"
e2e_wait_for "F1 at the radio" _told "CQ TEST RA3AA RA3AA TEST'"
e2e_keys Escape
e2e_wait_for "the stop at the radio" _told "stop_morse"
e2e_type "ua3aa"
e2e_wait_row 21 "UA3AA"

e2e_keys C-w
e2e_quit
echo PASS

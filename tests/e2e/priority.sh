#!/usr/bin/env bash
# Keying without real-time priority: kelp started without CAP_SYS_NICE, without an rtprio limit
# and with no system bus (so no RealtimeKit) says so once at start-up, with the reason, and
# then keys as usual on the recording serial line.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
# CW on COM1 (the recording line). No sidetone: a silent one (a machine without sound) would
# take the CW line's note before the priority's.
e2e_prepare_cw_on_com1
printf '[sidetone]\noutput = off\n' >"$SCRATCH/Options.ini"
recorder=$(dirname "$KELP")/tests/e2e/e2e_line_recorder.so
[ -f "$recorder" ] || { echo "SKIP: no line recorder at $recorder"; exit 77; }
LINE_LOG=$SCRATCH/line.txt
: >"$SCRATCH/com1"
: >"$LINE_LOG"
cat >"$SCRATCH/run.sh" <<RUN
ulimit -r 0
exec env LD_PRELOAD=$recorder ASAN_OPTIONS=verify_asan_link_order=0 \
    KELP_COM1=$SCRATCH/com1 KELP_LINE_DEVICE=$SCRATCH/com1 KELP_LINE_LOG=$LINE_LOG \
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=$SCRATCH/no-bus \
    setpriv --inh-caps=-all --bounding-set=-sys_nice $KELP
RUN
e2e_new_server
e2e_start "$SCRATCH" "bash $SCRATCH/run.sh"
e2e_take_previous_setup
e2e_wait_row 21 "CW AT NORMAL PRIORITY"
e2e_keys F1
E2E_TIMEOUT=20 e2e_wait_for "CQ keyed" _e2e_line_up_after 8
e2e_step Escape
e2e_quit
echo PASS

#!/usr/bin/env bash
# The DX cluster against a scripted node on loopback (cluster_node.py) and the real rig daemon
# with its dummy radio: the login and the node commands, spots in the real formats in the band
# map with their marks (one a dupe after its QSO), Ctrl+Up tuning the radio to the next spot,
# a posted spot reaching the node, the cluster lines for a look, and the node going away and
# coming back while logging goes on.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
for tool in rigctld rigctl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (libhamlib-utils)"; exit 77; }
done

e2e_start_cluster_node
RIGPORT=$(e2e_free_port)
rigctld -m 1 -P RIG -T 127.0.0.1 -t "$RIGPORT" >/dev/null 2>&1 &
RIGPID=$!
trap 'kill $NODEPID $RIGPID 2>/dev/null; wait $NODEPID $RIGPID 2>/dev/null; e2e_cleanup' EXIT
rig() {
    if [ "$1" = get_freq ]; then
        rigctl -m 2 -r "127.0.0.1:$RIGPORT" f 2>/dev/null
    else
        rigctl -m 2 -r "127.0.0.1:$RIGPORT" "$@" >/dev/null 2>&1
    fi
}
_file_there() { [ -s "$1" ]; }
_daemon_up() { rig get_freq >/dev/null; }
_radio_at() { [ "$(rig get_freq)" = "$1" ]; }
_node_got() { grep -qxF -- "$1" "$RECORD" 2>/dev/null; }
e2e_wait_for "the node's port" _file_there "$NODE_DIR/port"
e2e_wait_for "the rig daemon" _daemon_up
rig F 14010000
feed() { printf '%s\n' "$@" >>"$FEED"; }

printf '[rig]\r\nport = 127.0.0.1:%s\r\npoll_ms = 250\r\n[cluster]\r\nhost = 127.0.0.1\r\nport = %s\r\ncommands = set/skimmer cw; set/nobeacon\r\n' \
    "$RIGPORT" "$(cat "$NODE_DIR/port")" >"$SCRATCH/Options.ini"
e2e_start
e2e_setup_first_start UA3DX

# Logged in with the own call, then the node's own filters, one a line.
e2e_wait_row 1 "CLU "
e2e_expect_text 63 1 "CLU "
e2e_expect_colours 63 1 10 0
e2e_wait_for "the login" _node_got UA3DX
e2e_wait_for "the first command" _node_got "set/skimmer cw"
e2e_wait_for "the second command" _node_got "set/nobeacon"

# Spots as DXSpider, a skimmer and a node with BEL characters write them; a spot on another
# band; WWV, an announcement and talk, which are not spots.
feed "DX de W3LPL:     14018.0  UA9AX        cq cq                          1200Z" \
    "DX de PJ2A-#:    14025.0  RK3AA          CW    16 dB  31 WPM  CQ      1201Z" \
    $'DX de DL1ABC-2-#: 14030.5  DL5XYZ       up 1\a\a                      1202Z EU' \
    "DX de K1TTT:      7012.0  UA3BB        test                           1203Z" \
    "WWV de W0MU <18>:   SFI=150, A=8, K=2, No Storms -> No Storms" \
    "To ALL de RA3XX: band open to JA" \
    "UA3DX de RA3XX: hello Ivan"

# Alt+M: the band map of 14 MHz around the radio's frequency, the marker at 14010.0.
e2e_step M-m
e2e_wait_row 2 "BAND MAP 14"
e2e_wait_row 5 "RK3AA"
e2e_expect_text 55 3 " 14010.0 <<<<"
e2e_expect_text 55 4 " 14018.0 UA9AX      O  0m"
e2e_expect_text 55 5 " 14025.0 RK3AA      O  0m"
e2e_expect_text 55 6 " 14030.5 DL5XYZ     -  0m"
e2e_expect_colours 56 5 10 1
e2e_expect_colours 56 6 11 1

# A QSO with RK3AA makes it a dupe, drawn in dark grey; UA9AX is still a new oblast.
e2e_type "rk3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RK3AA"
e2e_wait_for "RK3AA marked as a dupe" _e2e_row_has 5 "RK3AA      D"
e2e_expect_colours 56 5 8 1
e2e_expect_text 55 4 " 14018.0 UA9AX      O  0m"

# Ctrl+Up: the next spot above the radio goes into the call field and the radio is tuned to it.
e2e_step C-Up
e2e_wait_row 21 "UA9AX"
e2e_wait_for "the radio on 14018000" _radio_at 14018000
e2e_step C-Up
e2e_wait_row 21 "RK3AA"
e2e_wait_for "the radio on 14025000" _radio_at 14025000

# Alt+R: the spot offered on the prompt row, edited, sent with Enter.
e2e_step M-r
e2e_wait_row 22 "Spot: DX 14025.0 RK3AA"
e2e_type " tnx"
e2e_step Enter
e2e_wait_for "the spot at the node" _node_got "DX 14025.0 RK3AA tnx"
# Esc drops it.
e2e_step M-r
e2e_wait_row 22 "Spot: DX 14025.0 RK3AA"
e2e_step Escape
e2e_wait_for "the prompt row back" _e2e_row_has 22 "──────"

# Alt+F: the lines that were not spots, until a key.
e2e_step M-f
e2e_wait_text "CLUSTER LINES"
e2e_wait_text "To ALL de RA3XX: band ope"
e2e_step Space
e2e_wait_row 2 "BAND MAP 14"

# The node goes away: "CLU?", and logging goes on.
feed "!down"
e2e_wait_row 1 "CLU?"
e2e_expect_colours 63 1 14 4
e2e_keys M-w
e2e_type "ua3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "UA3AA"
# Posting while it is away says so.
e2e_step M-r
e2e_wait_row 22 "not connected"
e2e_step Space

# It comes back: the program logs in again by itself and takes new spots.
feed "!up" "DX de W3LPL:     14040.0  RW3CC        back again                     1210Z"
E2E_TIMEOUT=30 e2e_wait_for "CLU again" _e2e_row_has 1 "CLU "
e2e_wait_row 7 "RW3CC"
[ "$(grep -c '^UA3DX$' "$RECORD")" = 2 ] || e2e_fail "not logged in twice: $(cat "$RECORD")"

e2e_quit
grep -q 'RK3AA' "$SCRATCH/UA3DX.log" || e2e_fail "the QSO is not in the log"
if grep -qa 'band open\|W3LPL\|PJ2A' "$SCRATCH"/UA3DX.*; then e2e_fail "cluster text in a log file"; fi
echo "PASS"

#!/usr/bin/env bash
# Two positions of one station on a real engine (one nats-server on a loopback port) and a
# scripted cluster node: position 1 has the feed, position 2 has none. A spot from the node
# shows in position 2's band map, a grab there takes it, and a spot posted at position 2
# reaches the node once, through position 1.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/station_lib.sh"
e2e_init "$1"
station_init "$1"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
station_start 1 || e2e_fail "the engine did not start"

e2e_start_cluster_node
positions=(1 2)
_stop_all() {
    station_stop_positions
    kill "$NODEPID" 2>/dev/null
    wait "$NODEPID" 2>/dev/null
}
trap '_stop_all; station_cleanup; e2e_cleanup' EXIT
_file_there() { [ -s "$1" ]; }
_node_got() { grep -qxF -- "$1" "$RECORD" 2>/dev/null; }
e2e_wait_for "the node's port" _file_there "$NODE_DIR/port"
feed() { printf '%s\n' "$@" >>"$FEED"; }

station_make_positions
printf '[cluster]\nhost = 127.0.0.1\nport = %s\n' "$(cat "$NODE_DIR/port")" \
    >>"$(_folder 1)/Options.ini"

for n in "${positions[@]}"; do
    _at "$n"
    e2e_start "$(_folder "$n")"
    e2e_setup_first_start UA3DX
done
for n in "${positions[@]}"; do
    _at "$n"
    e2e_wait_row 1 "NET 2/2"
done
# Position 1's feed: its mark beside the station's.
_at 1
e2e_wait_row 1 "NET 2/2 CLU"
e2e_expect_text 55 1 "NET 2/2 CLU"
e2e_wait_for "the login" _node_got UA3DX

# Position 2 has no feed: no mark of its own, but the band map holds the feed's spots.
_at 2
e2e_step M-m
e2e_wait_row 2 "BAND MAP 14"
feed "DX de W3LPL:     14018.0  UA9AX        cq cq                          1200Z" \
    "DX de PJ2A-#:    14025.0  RK3AA          CW    16 dB  31 WPM  CQ      1201Z" \
    "To ALL de RA3XX: band open to JA"
E2E_TIMEOUT=20 e2e_wait_row 4 "RK3AA"
e2e_expect_text 55 3 " 14018.0 UA9AX      O  0m"
e2e_expect_text 55 4 " 14025.0 RK3AA      O  0m"
e2e_expect_text 55 1 "     NET 2/2"  # no feed of its own: no CLU mark
_at 1
e2e_step M-m
e2e_wait_row 4 "RK3AA"
e2e_expect_text 55 3 " 14018.0 UA9AX      O  0m"

# A grab at position 2 takes the shared spot.
_at 2
e2e_step C-Up
e2e_wait_row 21 "UA9AX"

# Alt+R at position 2: the spot goes to the node through position 1's feed, once.
e2e_step M-r
e2e_wait_row 22 "Spot: DX 14018.0 UA9AX"
e2e_type " tnx"
e2e_step Enter
e2e_wait_for "the spot at the node" _node_got "DX 14018.0 UA9AX tnx"
e2e_settle
sleep 1
[ "$(grep -cxF 'DX 14018.0 UA9AX tnx' "$RECORD")" = 1 ] ||
    e2e_fail "the node did not get the spot once: $(cat "$RECORD")"

for n in "${positions[@]}"; do
    _at "$n"
    e2e_quit
done
if grep -qa 'band open\|W3LPL\|PJ2A\|UA9AX' "$(_folder 1)"/UA3DX.* "$(_folder 2)"/UA3DX.*; then
    e2e_fail "cluster text in a log file"
fi
echo "PASS"

#!/usr/bin/env bash
# The broadcasts to the station's other programs, as such a program takes them: a UDP listener
# on a free loopback port parses every datagram while a session logs, edits, deletes and
# undeletes a QSO with the rig daemon's dummy radio: contactinfo, contactreplace, contactdelete
# and contactinfo again with one ID, and RadioInfo on each change of the radio and every 10 s.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
for tool in rigctld rigctl python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

RIGPORT=$(e2e_free_port)
PACKETS="$SCRATCH/packets.txt"
rigctld -m 1 -P RIG -T 127.0.0.1 -t "$RIGPORT" >/dev/null 2>&1 &
RIGPID=$!
python3 "$(dirname "$0")/udp_listener.py" "$SCRATCH/udp.port" "$PACKETS" 110 &
LISTENERPID=$!
stop_peers() {
    kill "$RIGPID" "$LISTENERPID" 2>/dev/null
    wait "$RIGPID" "$LISTENERPID" 2>/dev/null
}
trap 'stop_peers; e2e_cleanup' EXIT
rig() { rigctl -m 2 -r "127.0.0.1:$RIGPORT" "$@" >/dev/null 2>&1; }
e2e_wait_for "the rig daemon" rig f
e2e_wait_for "the listener's port" test -s "$SCRATCH/udp.port"
UDPPORT=$(cat "$SCRATCH/udp.port")

# The packets of one kind (the root), one per line.
packets() { grep -a "^$1"$'\t' "$PACKETS" 2>/dev/null; }
# The value of FIELD in a packet line.
field() { tr '\t' '\n' <<<"$1" | sed -n "s/^$2=//p"; }
_has_packet() { packets "$1" | grep -qF -- "$2"; }
wait_packet() { e2e_wait_for "a $1 packet with $2" _has_packet "$1" "$2"; }

rig F 7012300
printf '[rig]\r\nport = 127.0.0.1:%s\r\npoll_ms = 250\r\n[broadcast]\r\ndestinations = 127.0.0.1:%s\r\n' \
    "$RIGPORT" "$UDPPORT" >"$SCRATCH/Options.ini"
e2e_start
e2e_setup_first_start UA3DX
e2e_wait_row 1 "RIG 7012.3"
wait_packet RadioInfo $'Freq=701230\t'

# A QSO logged.
e2e_type "rk3aa"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RK3AA"
wait_packet contactinfo $'call=RK3AA\t'
added=$(packets contactinfo | head -1)
id=$(field "$added" ID)
[[ $id =~ ^[0-9a-f]{12}$ ]] || e2e_fail "no QSO id in: $added"
e2e_expect_eq "rxfreq" 701230 "$(field "$added" rxfreq)"
e2e_expect_eq "band" 7 "$(field "$added" band)"
e2e_expect_eq "mycall" UA3DX "$(field "$added" mycall)"
e2e_expect_eq "mode (SB as logged)" SSB "$(field "$added" mode)"
e2e_expect_eq "snt" 59 "$(field "$added" snt)"
[[ $(field "$added" timestamp) =~ ^20[0-9]{2}-[01][0-9]-[0-3][0-9]\ [0-2][0-9]:[0-5][0-9]:00$ ]] ||
    e2e_fail "timestamp: $(field "$added" timestamp)"

# The operator turns the radio: a radio packet with the new frequency, at once.
rig F 7025000
wait_packet RadioInfo $'Freq=702500\t'
e2e_wait_row 1 "RIG 7025.0"

# A second QSO, to edit, delete and undelete (the log keeps one QSO besides).
e2e_type "ra6aa"
e2e_step Space
e2e_type "016"
e2e_step C-j
e2e_wait_row 20 "RA6AA"
_two_logged() { [ "$(packets contactinfo | wc -l)" -ge 2 ]; }
e2e_wait_for "the second QSO's packet" _two_logged
id=$(field "$(packets contactinfo | sed -n 2p)" ID)
[ "$id" != "$(field "$added" ID)" ] || e2e_fail "two QSOs with one ID: $id"
e2e_expect_eq "rxfreq of the second" 702500 "$(field "$(packets contactinfo | sed -n 2p)" rxfreq)"

# The editor: the call becomes RA6AA/P.
e2e_step Up
e2e_settle
for _ in 1 2 3 4 5; do e2e_step Right; done
e2e_type "/P"
e2e_step Enter
e2e_wait_row 20 "RA6AA/P"
wait_packet contactreplace $'call=RA6AA/P\t'
replaced=$(packets contactreplace | head -1)
e2e_expect_eq "oldcall" RA6AA "$(field "$replaced" oldcall)"
e2e_expect_eq "ID of the edit" "$id" "$(field "$replaced" ID)"

# Deleted and undeleted: the same ID each time.
e2e_step M-y
wait_packet contactdelete $'call=RA6AA/P\t'
e2e_expect_eq "ID of the delete" "$id" "$(field "$(packets contactdelete | head -1)" ID)"
e2e_wait_row 20 "RK3AA"
e2e_step M-u
e2e_wait_row 20 "RA6AA/P"
_three_added() { [ "$(packets contactinfo | wc -l)" -ge 3 ]; }
e2e_wait_for "the undeleted QSO" _three_added
again=$(packets contactinfo | sed -n 3p)
e2e_expect_eq "call of the undelete" "RA6AA/P" "$(field "$again" call)"
e2e_expect_eq "ID of the undelete" "$id" "$(field "$again" ID)"

# The radio unchanged: its packet again within 10 s (and a little for a slow machine).
_told_again() { [ "$(packets RadioInfo | grep -c $'Freq=702500\t')" -ge 2 ]; }
E2E_TIMEOUT=15 e2e_wait_for "the radio packet again" _told_again

e2e_quit
grep -a '^BAD' "$PACKETS" && e2e_fail "packets that are no XML"
for root in contactinfo contactreplace contactdelete RadioInfo; do
    echo "$root: $(packets "$root" | wc -l)"
done
echo "PASS"

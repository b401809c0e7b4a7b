#!/usr/bin/env bash
# One position cut off alone while the others go on, on a cluster of three servers. Position 3
# runs in a network namespace of its own, where 127.0.0.1 is not the servers': it reaches them
# only through a link (netns_forward.py) that listens there on the servers' own port numbers,
# so the other servers the cluster tells it of lead through the link too. Cutting the link is a
# network that stops carrying packets: nothing closed, nothing answered.
# Cut off, position 3 shows NET? and logs 20 QSOs on the numbers it holds in reserve, rising;
# positions 1 and 2 log on, see each other's QSOs as dupes, and show NET 2/3 within 15 s; a QSO
# logged at 1 meanwhile is no dupe at 3. Healed, every position shows NET 3/3, the same band
# table sum and totals, the QSO from 1 is a dupe at 3, no serial was sent twice, and the
# station's Cabrillo written at every position holds exactly the QSOs of the three own logs.
# Needs root and `ip netns` (a skip, code 77, without them).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/station_lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: a network namespace needs root"; exit 77; }
command -v ip >/dev/null || { echo "SKIP: no ip (iproute2)"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 77; }
e2e_init "$1"
station_init "$1"

NS=kelp-e2e-$$
FORWARD_PID=""
_stop_all() {
    station_stop_positions
    [ -n "$FORWARD_PID" ] && kill "$FORWARD_PID" 2>/dev/null && wait "$FORWARD_PID" 2>/dev/null
    ip netns del "$NS" 2>/dev/null
}
trap '_stop_all; station_cleanup; e2e_cleanup' EXIT
# A namespace left by a run that was killed is deleted (its name holds the run's process id).
for ns in $(ip netns list 2>/dev/null | awk '$1 ~ /^kelp-e2e-[0-9]+$/ { print $1 }'); do
    kill -0 "${ns#kelp-e2e-}" 2>/dev/null || ip netns del "$ns" 2>/dev/null
done
if ! ip netns add "$NS" 2>"$SCRATCH/netns.err" || ! ip -n "$NS" link set lo up 2>>"$SCRATCH/netns.err"; then
    echo "SKIP: no network namespace here: $(cat "$SCRATCH/netns.err")"
    exit 77
fi

station_start 3 || e2e_fail "the cluster did not start"
positions=(1 2 3)
station_make_positions

# The link into the namespace, on the three servers' client ports.
LINK_STATE=$SCRATCH/link.state
: >"$SCRATCH/link.err"
python3 "$(dirname "$0")/netns_forward.py" "$NS" "$LINK_STATE" $$ 600 \
    $(for s in 1 2 3; do sed -n 1p "$STATION_DIR/s$s/ports"; done) 2>"$SCRATCH/link.err" &
FORWARD_PID=$!
_link_is() {
    kill -0 "$FORWARD_PID" 2>/dev/null || e2e_fail "the link ended: $(cat "$SCRATCH/link.err")"
    [ "$(cat "$LINK_STATE" 2>/dev/null)" = "$1" ]
}
_link() {  # cut | open
    case $1 in cut) kill -USR1 "$FORWARD_PID" ;; open) kill -USR2 "$FORWARD_PID" ;; esac
    e2e_wait_for "the link $1" _link_is "$1"
}
e2e_wait_for "the link into the namespace" _link_is open

station_command=([3]="ip netns exec $NS $KELP")
station_start_positions

# A QSO's call, serial (the sent exchange without its zone digit) and position, one per line,
# sorted: from the positions' own logs, and from a station Cabrillo (layout A: "z nr" sent).
_own_qsos() {
    local n
    for n in "${positions[@]}"; do
        tr -d '\r' <"$(_folder "$n")/UA3DX.log" |
            awk -v n="$n" '/^<START-OF-LOG>/ { f = 1; next } /^<END-OF-LOG>/ { f = 0 }
                           f && NF >= 6 { print $5, substr($6, 2) + 0, n }'
    done | sort
}
_cabrillo_qsos() { tr -d '\r' <"$1" | awk '/^QSO:/ { print $9, $8 + 0, $NF }' | sort; }

_log 1 UA1AA 011
_log 2 UA2AA 021
_log 3 UA4AA 031
_all_show 3

# The cut: only position 3 loses the engine.
_link cut
cut_ms=$(date +%s%3N)
cut_at=$SECONDS
_at 3
E2E_TIMEOUT=30 e2e_wait_row 1 "NET?"
_log 1 UA1CA 012
_at 2
E2E_TIMEOUT=5 e2e_wait_for "UA1CA (logged at 1 during the cut) a dupe at 2" _dupe_at 2 UA1CA
_log 2 UA2CA 022
# A position is missing 15 s after its last beat got through (at the latest); the whole-second
# clock of this script and the screen's poll add up to a second here.
for n in 1 2; do
    _at "$n"
    E2E_TIMEOUT=$((cut_at + 16 - SECONDS)) e2e_wait_row 1 "NET 2/3"
done
echo "NET 2/3 at positions 1 and 2 $(($(date +%s%3N) - cut_ms)) ms after the cut"
! _dupe_at 3 UA1CA || e2e_fail "UA1CA is a dupe at position 3 while it is cut off"
i=100
for c in A B C D E F G H I J K L M N O P Q R S T; do
    _log 3 "RV3C$c" $((i++))
    [ "$c" = J ] && { _log 1 UA1CB 013; _log 2 UA2CB 023; }
done
_log 1 UA1CC 014
_at 3
_e2e_row_has 1 "NET?" || e2e_fail "position 3 reached the engine during the cut"
for n in 1 2; do
    _at "$n"
    e2e_wait_for "position $n: the 8 QSOs of positions 1 and 2" _sum_is 8
done
_at 3
_sum_is 23 || e2e_fail "position 3: not its own 20 QSOs on the 3 from before the cut"
sleep 1  # what arrived late would show by now
for n in 1 2; do
    _at "$n"
    _sum_is 8 || e2e_fail "position $n: the cut-off QSOs arrived during the cut"
done

# Healed: position 3 catches up and the others get its 20 QSOs.
_link open
_all_show 28
for n in "${positions[@]}"; do
    _at "$n"
    E2E_TIMEOUT=30 e2e_wait_row 1 "NET 3/3"
done
_dupe_at 3 UA1CA || e2e_fail "UA1CA is no dupe at position 3 after the cut"

own=$(_own_qsos)
e2e_expect_eq "QSOs in the positions' own logs" 28 "$(grep -c . <<<"$own")"
doubled=$(awk '{ print $2 }' <<<"$own" | sort | uniq -d)
[ -z "$doubled" ] || e2e_fail "serials sent twice: $doubled"
# Positions 1 and 2 stayed on the station's sequence; position 3's cut-off QSOs took its
# reserve (9250..9499), rising in the order logged; the first may instead take a number of the
# station's sequence won for it before the cut (its own as well).
awk '$3 != 3 && $2 >= 8000 { bad = 1 } END { exit bad }' <<<"$own" ||
    e2e_fail "a reserve number at position 1 or 2: $own"
reserve=$(tr -d '\r' <"$(_folder 3)/UA3DX.log" | awk '/^<START-OF-LOG>/ { f = 1; next }
    /^<END-OF-LOG>/ { f = 0 } f && $5 ~ /^RV3C/ { print substr($6, 2) + 0 }' | tr '\n' ' ')
awk -v list="$reserve" 'BEGIN { n = split(list, s, " "); last = 9249
    for (i = 1; i <= n; i++) {
        if (i == 1 && s[i] < 8000) continue
        if (s[i] <= last || s[i] > 9499) exit 1
        last = s[i]
    }
    exit n != 20 }' || e2e_fail "position 3's serials while cut off: $reserve"

# The station's Cabrillo at every position: the union of the own logs, each QSO once, behind
# the position that logged it.
for n in "${positions[@]}"; do
    out=$(cd "$(_folder "$n")" && "$KELP" export --station cabrillo UA3DX.log 2>"$SCRATCH/export.err") ||
        e2e_fail "kelp export --station cabrillo at position $n: $(cat "$SCRATCH/export.err")"
    e2e_expect_eq "kelp export --station cabrillo at position $n" "UA3DX-station.cbr" "$out"
    e2e_expect_eq "the station's Cabrillo at position $n" "$own" \
        "$(_cabrillo_qsos "$(_folder "$n")/UA3DX-station.cbr")"
done
echo "PASS"

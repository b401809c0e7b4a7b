#!/usr/bin/env bash
# Three positions of one station on a cluster of three servers (nats-server on loopback
# ports), each kelp in its own tmux. A QSO logged at position 1 is a dupe at position 2; one
# server killed with SIGKILL while every position logs, and started again: the QSOs reach
# every position. Then every server is stopped with SIGSTOP, which cuts every position off
# (a position whose own server stops moves to another one of the cluster, so all must stop):
# position 3 logs 20 QSOs on the numbers it holds in reserve, the others one each; resumed,
# every position catches up. All end with the same totals, every QSO in the band table's sum
# at every position, and no serial sent twice across the positions' own log files.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/station_lib.sh"
e2e_init "$1"
station_init "$1"
station_start 3 || e2e_fail "the cluster did not start"

positions=(1 2 3)
_stop_all() { station_stop_positions; }
trap '_stop_all; station_cleanup; e2e_cleanup' EXIT

station_make_positions
station_start_positions

# The sent exchanges (zone digit and serial, columns 41-45) of a position's own log file.
_sent() { sed -n '/<START-OF-LOG>/,$p' "$(_folder "$1")/UA3DX.log" | tail -n +2 | cut -c41-45; }
# Every position's own log holds its QSOs; together COUNT, and no sent serial twice.
_serials_unique() {
    local all doubled n
    all=$(for n in "${positions[@]}"; do _sent "$n"; done)
    e2e_expect_eq "QSOs in the positions' own logs" "$1" "$(grep -c . <<<"$all")"
    doubled=$(sort <<<"$all" | uniq -d)
    [ -z "$doubled" ] || e2e_fail "serials sent twice: $doubled"
}

_log 1 RK3AA 015
e2e_wait_for "RK3AA (logged at 1) a dupe at 2" _dupe_at 2 RK3AA

# Server 2 killed while every position logs; the others carry the station, and server 2
# catches up when it is back.
station_kill 2
_log 1 UA1BA 011
_log 2 UA2BA 021
_log 3 UA4BA 031
_log 1 UA1BB 012
_log 2 UA2BB 022
_log 3 UA4BB 032
_all_show 7
station_run 2 && station_wait_ready 2 || e2e_fail "server 2 did not come back"
_log 2 UA2BC 023
_all_show 8
_serials_unique 8

# Every server stopped: position 3 is cut off and goes on for 20 QSOs.
for s in 1 2 3; do station_pause "$s"; done
_at 3
E2E_TIMEOUT=30 e2e_wait_row 1 "NET?"
i=100
for c in A B C D E F G H I J K L M N O P Q R S T; do _log 3 "RV3C$c" $((i++)); done
_log 1 UA1BD 013
_log 2 UA2BD 024
for s in 1 2 3; do station_resume "$s"; done
_all_show 30
_serials_unique 30
# The cut-off QSOs took position 3's reserve (9250..9499), rising; the first may instead take a
# number of the station's sequence won before the cut (an answer that came late, after the QSO
# it was asked for had gone out on the reserve), which is its own as well.
_reserve_rises() {
    local last=9249 serial won=0
    for serial in $(_sent 3 | tail -n 20 | cut -c2-); do
        if ((serial < 8000 && won == 0 && last == 9249)); then
            won=1
            continue
        fi
        ((serial > last && serial <= 9499)) || return 1
        last=$serial
    done
}
_reserve_rises || e2e_fail "position 3's serials while cut off: $(_sent 3 | tail -n 20 | tr '\n' ' ')"
for n in "${positions[@]}"; do
    _at "$n"
    E2E_TIMEOUT=30 e2e_wait_row 1 "NET 3/3"
done
echo "PASS"

#!/usr/bin/env bash
# The station under faults: four positions (kelp in tmux) on a cluster of three servers
# (nats-server on loopback ports). Each round logs QSOs at random positions, deletes one now
# and then (and now and then brings the deleted QSO back with Alt+U), changes the received
# number of one of a position's own QSOs in the log editor now and then, and injects one
# fault: a position killed with SIGKILL and started again, a server killed with SIGKILL and
# started again, one server stopped with SIGSTOP, or every server stopped (every position cut
# off); the fault is healed before the next round. At the end:
#   - every QSO a position's screen showed as logged (and not deleted) is in that position's
#     own log file once, and no other QSO is there;
#   - no sent number appears twice across the positions' logs;
#   - every position shows the whole station's QSOs in its band table, with the same totals;
#   - the received number of each edited QSO is the edited one in its position's log, and
#     `kelp export --station cabrillo` at every position holds exactly the union of the
#     positions' own logs (each QSO once, as its position's log holds it, with its position),
#     with the claimed score every position's screen shows;
#   - another position's check call (Alt+D) shows the last edit, and position 1's log editor
#     lists only its own QSOs.
# It prints the seed, the events and faults, and the time from the last fault healed until
# every position showed the whole log.
#
# usage: station_soak.sh KELP [FAULTS]    SEED=n replays the choices; SOAK_SECONDS bounds the
# run; SOAK_TRACE=1 prints each step.
set -u
FAULTS=${2:-${SOAK_FAULTS:-20}}
SOAK_SECONDS=${SOAK_SECONDS:-1800}
SEED=${SEED:-$(($(date +%s%N) % 1000000000))}
here=$(dirname "$0")
. "$here/../e2e/lib.sh"
. "$here/../e2e/station_lib.sh"
e2e_init "$1"
station_init "$1"
RANDOM=$SEED
echo "station soak: SEED=$SEED, $FAULTS faults, at most ${SOAK_SECONDS}s"
STATION_TIMEOUT=90 station_start 3 || e2e_fail "the cluster did not start"

positions=(1 2 3 4)
_stop_all() { station_stop_positions; }
trap '_stop_all; station_cleanup; e2e_cleanup' EXIT
_model() { echo "$SCRATCH/model$1"; }  # the calls position N logged, as its screen showed them
station_make_positions
for n in "${positions[@]}"; do : >"$(_model "$n")"; done
_start() {
    _at "$1"
    e2e_start "$(_folder "$1")"
    E2E_TIMEOUT=30 e2e_setup_first_start UA3DX
}
for n in "${positions[@]}"; do _start "$n"; done
for n in "${positions[@]}"; do
    _at "$n"
    E2E_TIMEOUT=60 e2e_wait_row 1 "NET 4/4"
done

EVENTS=0
CALLS=0
LETTERS=ABCDEFGHIJKLMNOPQRSTUVWXYZ
REFUSED=0
_logged_or_refused() { _e2e_row_has 20 "$1" || _e2e_row_has 21 " NO NR "; }
_trace() { [ -z "${SOAK_TRACE:-}" ] || echo "  $*"; }
_log() {  # POSITION: a QSO with a new call
    local n=$CALLS call
    CALLS=$((CALLS + 1))
    call=RK$((n % 9 + 1))${LETTERS:n / 676 % 26:1}${LETTERS:n / 26 % 26:1}${LETTERS:n % 26:1}
    _trace "log $call at position $1"
    _at "$1"
    e2e_type "$call"
    e2e_step Space
    e2e_type "$((RANDOM % 900 + 100))"
    e2e_step C-j
    e2e_wait_for "$call logged at position $1" _logged_or_refused "$call"
    if _e2e_row_has 21 " NO NR "; then
        # Out of numbers (a position started again and cut off before it held a reserve):
        # the QSO stays on the entry line, not logged.
        _trace "  refused: no number"
        REFUSED=$((REFUSED + 1))
        e2e_keys C-w
        e2e_settle
        return 0
    fi
    echo "$call" >>"$(_model "$1")"
    EVENTS=$((EVENTS + 1))
}
# Alt+Y at POSITION: its newest QSO leaves its log.
_gone() { ! _e2e_has_text "$1"; }
_delete() {
    local call
    call=$(tail -1 "$(_model "$1")")
    [ -n "$call" ] || return 0
    _trace "delete $call at position $1"
    _at "$1"
    e2e_keys M-y
    E2E_TIMEOUT=20 e2e_wait_for "$call deleted at position $1" _gone "$call"
    # The first key after Alt+Y is not taken as typed (seen without a station too): Ctrl+W,
    # which only empties the entry line, goes first.
    e2e_keys C-w
    e2e_settle
    sed -i '$d' "$(_model "$1")"
    EVENTS=$((EVENTS + 1))
    ((RANDOM % 3 == 0)) || return 0
    # Alt+U: the QSO comes back as the position's newest.
    _trace "undelete $call at position $1"
    e2e_keys M-u
    E2E_TIMEOUT=20 e2e_wait_for "$call undeleted at position $1" _e2e_row_has 20 "$call"
    e2e_settle
    echo "$call" >>"$(_model "$1")"
    EVENTS=$((EVENTS + 1))
    UNDELETES=$((UNDELETES + 1))
}
# The log editor at POSITION: one of its three newest QSOs gets a new received number (zone
# digit and three digits). The editor opens on the newest of the position's own QSOs (the log
# frame lists only those; the others' QSOs are not in it); each further Up goes one back. The
# received number stands at the edit line's columns 34..37 whatever the length of the sent
# one, and End puts the cursor behind it.
EDITS=0
UNDELETES=0
_edited() { e2e_screen | grep -F " $1 " | grep -qF " $2 "; }
_edit() {
    local model count k call rcvd i
    model=$(_model "$1")
    count=$(grep -c . "$model")
    ((count > 0)) || return 0
    k=$((RANDOM % (count < 3 ? count : 3) + 1))
    call=$(tail -n "$k" "$model" | head -1)
    rcvd=$((RANDOM % 7 + 1))$((RANDOM % 900 + 100))
    _trace "edit $call at position $1: received $rcvd"
    _at "$1"
    e2e_step Up
    for ((i = 1; i < k; i++)); do e2e_step Up; done
    e2e_keys End BSpace BSpace BSpace BSpace
    e2e_type "$rcvd"
    e2e_step Enter
    E2E_TIMEOUT=20 e2e_wait_for "$call edited to $rcvd at position $1" _edited "$call" "$rcvd"
    e2e_settle
    echo "$call $rcvd" >>"$SCRATCH/edits$1"
    LAST_EDIT="$1 $call $rcvd"
    EVENTS=$((EVENTS + 1))
    EDITS=$((EDITS + 1))
}
DOWN=""  # the position killed and not yet started again
# A random position that is up, in ANY (no subshell: its draws would not replay from SEED).
_any() { while ANY=${positions[RANDOM % 4]}; [ "$ANY" = "$DOWN" ]; do :; done; }
_some_qsos() {
    local i
    for ((i = RANDOM % 3 + 1; i > 0; i--)); do _any && _log "$ANY"; done
    ((RANDOM % 6 == 0)) && _any && _delete "$ANY"
    ((RANDOM % 5 == 0)) && _any && _edit "$ANY"
    return 0
}

declare -A FAULTS_DONE=()
_fault() {
    local kind=$((RANDOM % 4)) n s
    _trace "fault $kind"
    case $kind in
    0)  # a position killed just after it logged, then started again
        n=${positions[RANDOM % 4]}
        _trace "  position $n killed"
        _log "$n"
        kill -KILL "$(_at "$n"; e2e_pane '#{pane_pid}')"
        _at "$n"
        e2e_wait_exit
        "${T[@]}" kill-server 2>/dev/null
        DOWN=$n
        _some_qsos
        DOWN=""
        _start "$n"
        FAULTS_DONE[position-kill]=$((${FAULTS_DONE[position-kill]:-0} + 1))
        ;;
    1)  # a server killed while the positions log, then started again
        s=$((RANDOM % 3 + 1))
        _trace "  server $s killed"
        station_kill "$s"
        _some_qsos
        station_run "$s" && STATION_TIMEOUT=90 station_wait_ready "$s" || e2e_fail "server $s did not come back"
        FAULTS_DONE[server-kill]=$((${FAULTS_DONE[server-kill]:-0} + 1))
        ;;
    2)  # one server stopped
        s=$((RANDOM % 3 + 1))
        _trace "  server $s stopped"
        station_pause "$s"
        _some_qsos
        station_resume "$s"
        FAULTS_DONE[server-stop]=$((${FAULTS_DONE[server-stop]:-0} + 1))
        ;;
    3)  # every server stopped: every position cut off
        for s in 1 2 3; do station_pause "$s"; done
        _some_qsos
        _some_qsos
        for s in 1 2 3; do station_resume "$s"; done
        FAULTS_DONE[all-stop]=$((${FAULTS_DONE[all-stop]:-0} + 1))
        ;;
    esac
}

started=$SECONDS
done_faults=0
while ((done_faults < FAULTS && SECONDS - started < SOAK_SECONDS)); do
    _some_qsos
    _fault
    done_faults=$((done_faults + 1))
    ((done_faults % 10 == 0)) && echo "  $done_faults faults, $EVENTS events, $((SECONDS - started))s"
done
healed_ms=$(date +%s%3N)

total=$(cat "$SCRATCH"/model* | grep -c .)
for n in "${positions[@]}"; do
    _at "$n"
    E2E_TIMEOUT=180 e2e_wait_for "$total QSOs at position $n" _sum_is "$total"
done
converge_ms=$(($(date +%s%3N) - healed_ms))

# Each position's own log: the QSOs its screen showed, once each, and nothing else.
_calls() { sed -n '/<START-OF-LOG>/,$p' "$(_folder "$1")/UA3DX.log" | tail -n +2 | cut -c30-39 | sed 's/ *$//'; }
_sent() { sed -n '/<START-OF-LOG>/,$p' "$(_folder "$1")/UA3DX.log" | tail -n +2 | cut -c41-45; }
for n in "${positions[@]}"; do
    diff <(sort "$(_model "$n")") <(_calls "$n" | sort) >"$SCRATCH/diff" ||
        e2e_fail "position $n's log is not what its screen showed: $(head -10 "$SCRATCH/diff")"
done
doubled=$(for n in "${positions[@]}"; do _sent "$n"; done | sort | uniq -d)
[ -z "$doubled" ] || e2e_fail "numbers sent twice: $doubled"
t1=$(_at 1; e2e_row 11 | cut -c30-56)
for n in 2 3 4; do e2e_expect_eq "position $n's totals" "$t1" "$(_at "$n"; e2e_row 11 | cut -c30-56)"; done

# The edits: each edited QSO still in a log holds its last received number there.
_qsos() {  # POSITION: "call sent received position" of each QSO of its own log
    tr -d '\r' <"$(_folder "$1")/UA3DX.log" |
        awk -v n="$1" '/^<START-OF-LOG>/ { f = 1; next } /^<END-OF-LOG>/ { f = 0 }
                       f && length($0) >= 52 { print $5, $6, $7, n }'
}
for n in "${positions[@]}"; do
    [ -f "$SCRATCH/edits$n" ] || continue
    _qsos "$n" >"$SCRATCH/own$n"
    while read -r call rcvd; do
        grep -qx "$call" "$(_model "$n")" || continue  # deleted after the edit
        got=$(awk -v c="$call" '$1 == c { print $3 }' "$SCRATCH/own$n")
        e2e_expect_eq "$call's received number in position $n's log" "$rcvd" "$got"
    done < <(tac "$SCRATCH/edits$n" | awk '!seen[$1]++')
done

# The station's Cabrillo at every position: the union of the own logs, each QSO once, and the
# claimed score of the totals every screen shows.
for n in "${positions[@]}"; do _qsos "$n"; done | sort >"$SCRATCH/union"
# The four point totals stand in fixed columns (a large one runs into its neighbour).
score=$(echo "$t1" | LC_ALL=C awk '{ s = substr($0, 6, 6) + substr($0, 12, 5)
                                     print s + substr($0, 17, 5) + substr($0, 22, 5) }')
for n in "${positions[@]}"; do
    out=$(cd "$(_folder "$n")" && "$KELP" export --station cabrillo UA3DX.log 2>"$SCRATCH/export.err") ||
        e2e_fail "kelp export --station cabrillo at position $n: $(cat "$SCRATCH/export.err")"
    cbr="$(_folder "$n")/$out"
    tr -d '\r' <"$cbr" | awk '/^QSO:/ { print $9, $7 $8, $10 $11, $NF }' | sort >"$SCRATCH/cbr$n"
    diff "$SCRATCH/union" "$SCRATCH/cbr$n" >"$SCRATCH/diff" ||
        e2e_fail "position $n's station Cabrillo is not the union of the own logs: $(head -10 "$SCRATCH/diff")"
    e2e_expect_eq "position $n's claimed score" "CLAIMED-SCORE: $score" \
        "$(tr -d '\r' <"$cbr" | grep '^CLAIMED-SCORE:')"
done

# The last edit as another position's check call (Alt+D) lists it.
if [ -n "${LAST_EDIT:-}" ]; then
    read -r n call rcvd <<<"$LAST_EDIT"
    m=$((n % 4 + 1))
    _at "$m"
    e2e_type "$call"
    e2e_keys M-d
    sent=$(awk -v c="$call" '$1 == c { print $2 }' "$SCRATCH/union")
    _listed() { e2e_screen | grep -qE " $sent +$rcvd( |\$)"; }
    e2e_wait_for "$call with $sent $rcvd in position $m's check call" _listed
    e2e_keys Escape
    e2e_keys C-w
    e2e_settle
fi

# The log editor at position 1 reaches only its own QSOs: the rows it opens on and PgUp's
# hold none of the others'.
_at 1
e2e_step Up
for page in 1 2; do
    for call in $(e2e_screen | sed -n 14,20p | awk '$2 ~ /^[0-9.]+$/ { print $5 }'); do
        grep -qx "$call" "$(_model 1)" || e2e_fail "position 1's editor shows $call, not its own QSO"
    done
    e2e_keys PgUp
    e2e_settle
done
e2e_keys Escape
e2e_settle

summary=""
for k in "${!FAULTS_DONE[@]}"; do summary+=" $k=${FAULTS_DONE[$k]}"; done
echo "station soak: SEED=$SEED, $EVENTS events ($total QSOs at the end), $done_faults faults" \
     "($summary ), $EDITS edits, $UNDELETES undeletes, $REFUSED QSOs refused for want of a number, $((SECONDS - started))s; every position had the whole log ${converge_ms} ms" \
     "after the last fault was healed"
echo "PASS"

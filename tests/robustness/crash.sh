#!/bin/bash
# Crash injection: runs the built program in tmux, logs QSOs, edits, deletes and undeletes
# them, and kills it with SIGKILL at random moments (idle, just after a QSO, during a rewrite,
# during the start-up reload of a large log, during the quit sequence, while Texts.lst is
# saved). After each kill it starts the program again and checks the files it left:
#   - the log holds every QSO the last-QSO list showed before the kill, once, in order, with
#     the points the list showed; a QSO whose logging, delete or undelete was cut short is
#     there once or not at all;
#   - the log the start-up rebuilt equals the log it was rebuilt from (".bak"): a fresh replay
#     gives the same lines and the same points;
#   - KELP.ini and Texts.lst are each the old file or a complete new one;
#   - no temporary file (".kelp-tmp-*") is left once the main screen is up.
#
# usage: crash.sh KELP [KILLS]     SEED=n replays a run; WORK=dir keeps the scratch folder.
set -u
KELP=$(realpath "$1")
KILLS=${2:-${KILLS:-20}}
BIG=${BIG:-3000}
SEED=${SEED:-$(($(date +%s%N) % 1000000000))}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/kelp-crash.XXXXXX")}
. "$(dirname "$0")/lib.sh"
need
trap cleanup EXIT
RANDOM=$SEED
echo "crash injection: SEED=$SEED, $KILLS kills, scratch folder $WORK"

MODEL=$WORK/.model     # the calls in the log, in order, as the screen confirmed them
SNAP=$WORK/.snap       # the last-QSO list as last seen on a settled screen
INFLIGHT=""            # the operation the kill may have cut short: "log CALL", "delete", ...
DELETED=""             # the call Alt+Y took away and Alt+U can bring back
SERIAL=0               # numbers the calls typed by this run
TEXTS_EDITOR=unknown

# Random numbers come from this shell only: a subshell would draw from a fresh seed, and a
# run could not be replayed.
rnd() { R=$((RANDOM % ($1 + 1))); }

# A unique call for each QSO typed, never one of the large log's: sets NEW_CALL.
LETTERS=ABCDEFGHIJKLMNOPQRSTUVWXYZ
next_call() {
    local n=$SERIAL
    SERIAL=$((SERIAL + 1))
    NEW_CALL=RK$((RANDOM % 9 + 1))${LETTERS:n / 676 % 26:1}${LETTERS:n / 26 % 26:1}${LETTERS:n % 26:1}
}

# The large log of an earlier run: BIG QSO lines of distinct calls, all in hour 00 of today.
make_big_log() {
    local date
    date=$(LC_ALL=C date -u +%b.%d.%Y | tr a-z A-Z)
    log_header >"$WORK/$CALL.log"
    awk -v n="$BIG" -v date="$date" 'BEGIN {
        split("RA1 RA3 RA9 UA1 UA3 UA9 RW6 UA0 RZ3 UA4", pre, " ");
        split("1.8 3.5 7 14 21 28", band, " ");
        for (i = 1; i <= n; i++) {
            call = pre[i % 10 + 1] sprintf("%c%c%c", 65 + int(i / 676) % 26, 65 + int(i / 26) % 26, 65 + i % 26);
            printf "%s  %-3s  CW  00:%02d  %-10s %-5s  %-5s      -            \r\n", date, band[i % 6 + 1], i % 60, call, sprintf("3%03d", i % 1000), sprintf("%d%03d", i % 7 + 1, i % 1000);
        }
    }' >>"$WORK/$CALL.log"
}

log_calls() { qso_lines "$1" | cut -c30-39 | sed 's/ *$//'; }

# The list row of each QSO line: band, mode, time, four blanks, call, sent, rcvd, points.
list_rows_of() {
    qso_lines "$1" | awk '{
        pts = length($0) >= 71 ? substr($0, 58, 2) " " substr($0, 62, 2) " " substr($0, 66, 2) " " substr($0, 70, 2) \
                               : substr($0, 58, 1) " " substr($0, 61, 2) " " substr($0, 65, 2) " " substr($0, 69, 2);
        row = substr($0, 14, 3) " " substr($0, 19, 2) " " substr($0, 23, 5) "    " substr($0, 30, 10) " " \
              substr($0, 41, 5) " " substr($0, 48, 5) " " pts;
        sub(/ +$/, "", row); print row }'
}

# Settled: the QSO list and the rewrite counter unchanged for 200 ms, no rewrite under way.
settle() {
    local deadline=$(($(now_ms) + ${1:-15} * 1000)) a b
    a=$(screen | sed -n '14,20p')
    while :; do
        sleep 0.2
        b=$(screen | sed -n '14,20p')
        [ "$a" = "$b" ] && ! grep -aq "Rewriting" <<<"$b" && return 0
        [ "$(now_ms)" -gt $deadline ] && fail "the screen did not settle"
        a=$b
    done
}

snapshot() { qso_list >"$SNAP"; }

# Checks the files a restart left, against the model and the list seen before the kill.
check_log() {
    local log=$WORK/$CALL.log bak=$WORK/$CALL.bak actual=$WORK/.actual expect=$WORK/.expect
    log_calls "$log" >"$actual"
    [ -z "$(sort "$actual" | uniq -d)" ] || fail "a QSO is in the log twice: $(sort "$actual" | uniq -d | head -3)"
    local ok=0 c
    if cmp -s "$actual" "$MODEL"; then
        ok=1
    else
        case $INFLIGHT in
        "log "* | "undelete "*)
            { cat "$MODEL"; echo "${INFLIGHT#* }"; } >"$expect"
            cmp -s "$actual" "$expect" && ok=1
            ;;
        delete)
            sed '$d' "$MODEL" >"$expect"
            cmp -s "$actual" "$expect" && ok=1
            ;;
        esac
    fi
    if [ $ok = 0 ]; then
        diff "$MODEL" "$actual" | head -10 >&2
        fail "the log's QSOs are not those shown before the kill (cut short: '${INFLIGHT:-nothing}')"
    fi
    # The list seen before the kill, row by row, with its points.
    list_rows_of "$log" >"$WORK/.rows"
    local row call edited=""
    [[ $INFLIGHT == "edit "* ]] && edited=${INFLIGHT#edit }
    local last
    last=$(tail -1 "$MODEL")
    while IFS= read -r row; do
        call=${row:16:10}
        call=${call%% *}
        [ "$call" = "$edited" ] && continue
        if ! grep -qx -- "$call" "$actual"; then
            [ "$INFLIGHT" = delete ] && [ "$call" = "$last" ] && continue # the delete went through
            fail "QSO $call was shown in the list ('$row') but is not in the log"
        fi
        grep -qxF -- "$row" "$WORK/.rows" ||
            fail "QSO $call shown as '$row' but logged as '$(grep -F " $call " "$WORK/.rows")'"
    done <"$SNAP"
    cp "$actual" "$MODEL"
    # The start-up rebuilt the log from its backup: a fresh replay gives the same lines.
    if [ -f "$bak" ] && [ -n "${REPLAY_CHECKED:-}" ]; then
        diff <(qso_lines "$bak") <(qso_lines "$log") >"$WORK/.replay" ||
            { head -6 "$WORK/.replay" >&2; fail "the rebuilt log differs from the log it was rebuilt from"; }
    fi
    REPLAY_CHECKED=1
    ls -A "$WORK" | grep -q '^\.kelp-tmp-' && fail "temporary files left: $(ls -A "$WORK" | grep '^\.kelp-tmp-')"
    check_whole_files
    INFLIGHT=""
    DELETED=""
    snapshot
}

# KELP.ini: the old file or a complete one of four lines; Texts.lst: the old or a complete one.
check_whole_files() {
    local ini=$WORK/KELP.ini
    if ! cmp -s "$ini" "$WORK/.ini-old"; then
        # The run changes only the band and the exchange: the rest is as it was.
        local lines cr=$'\r'
        mapfile -t lines <"$ini"
        [ ${#lines[@]} = 4 ] && [ "${lines[0]}" = "$CALL$cr" ] && [[ ${lines[1]} =~ ^[1-6]1173\ 1$cr$ ]] &&
            [[ ${lines[2]} =~ ^[1-7][0-9]{3,4}$cr$ ]] && [ "${lines[3]}" = "T191625$cr" ] &&
            [ "$(tail -c 2 "$ini" | od -An -c | tr -d ' ')" = '\r\n' ] ||
            fail "KELP.ini is neither the old file nor a complete new one: $(od -c "$ini" | head -5)"
        cp "$ini" "$WORK/.ini-old"
    fi
    local texts=$WORK/Texts.lst old=$WORK/.texts-old
    if ! cmp -s "$texts" "$old"; then
        # The editor added an X to message 1; every other message line is the old one.
        [ "$(sed -n 1p "$texts")" = "$(sed -n '1s/\r$/X\r/p' "$old")" ] &&
            cmp -s <(sed -n 2,15p "$texts") <(sed -n 2,15p "$old") &&
            [ "$(wc -l <"$texts")" = 19 ] && tail -1 "$texts" | grep -q '^_\{54\}'$'\r$' ||
            fail "Texts.lst is neither the old file nor a complete new one: $(diff "$old" "$texts" | head -8)"
        cp "$texts" "$old"
    fi
}

# One QSO through the entry line; waits until the list shows it.
log_qso() {
    local c
    local number
    next_call
    c=$NEW_CALL
    printf -v number '%d%03d' $((RANDOM % 7 + 1)) $((RANDOM % 1000))
    type "$c" Space "$number" Enter
    if [ "${1:-}" = cut ]; then
        INFLIGHT="log $c"
        return
    fi
    wait_for_row 20 "$c" || fail "QSO $c did not show in the list"
    echo "$c" >>"$MODEL"
    settle
    snapshot
}

wait_for_row() {
    local deadline=$(($(now_ms) + 10000))
    until row "$1" | grep -aqF -- "$2"; do
        [ "$(now_ms)" -gt $deadline ] && return 1
        sleep 0.02
    done
}

delete_last() {
    local c
    c=$(tail -1 "$MODEL")
    type M-y
    if [ "${1:-}" = cut ]; then
        INFLIGHT=delete
        return
    fi
    settle
    qso_list | grep -aqF " $c " && fail "Alt+Y left $c in the list"
    sed -i '$d' "$MODEL"
    DELETED=$c
    snapshot
}

undelete() {
    local c=$DELETED
    type M-u
    if [ "${1:-}" = cut ]; then
        INFLIGHT="undelete $c"
        return
    fi
    wait_for_row 20 "$c" || fail "Alt+U did not bring $c back"
    settle
    echo "$c" >>"$MODEL"
    DELETED=""
    snapshot
}

# Edits the received number of the newest QSO in the log editor; leaving it rewrites the log.
edit_last() {
    local c
    c=$(tail -1 "$MODEL")
    type Up
    sleep 0.1
    type End BSpace "$((RANDOM % 10))" Enter
    if [ "${1:-}" = cut ]; then
        INFLIGHT="edit $c"
        return
    fi
    settle
    snapshot
}

# A few operations that complete, so every kill finds a log that changed since the start.
warm_up() {
    local i
    rnd 2
    for i in $(seq $R); do log_qso; done
    rnd 5
    case $R in
    0) delete_last ;;
    1) delete_last && undelete ;;
    2) edit_last ;;
    esac
}

# The kill windows scale with the measured start-up; RELOAD_MS=n fixes them for a replay.
FIXED_MS=${RELOAD_MS:-}
measure_reload() {
    start
    must_see "Station:" 10
    local t0
    t0=$(now_ms)
    type C-j
    must_see "$CALL log:" 60
    RELOAD_MS=$(($(now_ms) - t0))
    echo "start-up reload of $BIG QSOs: about $RELOAD_MS ms"
    RELOAD_MS=${FIXED_MS:-$RELOAD_MS}
    REWRITE_MS=$RELOAD_MS
}

texts_scenario() {
    type M-t
    if [ "$TEXTS_EDITOR" = no ] || ! wait_for "SENDING TEXTs EDITION:" 2; then
        [ "$TEXTS_EDITOR" = unknown ] && echo "note: the message editor (Alt+T) is not on this build; Texts.lst is not exercised"
        TEXTS_EDITOR=no
        rnd 200 && kill_at $R
        return
    fi
    TEXTS_EDITOR=yes
    type X Enter
    rnd 40 && kill_at $R
}

quit_scenario() {
    type M-q
    must_see "Do you really want to quit?" 5
    type y
    rnd 900 && kill_at $R
    if [ "$(cat "$WORK/.rc")" = 0 ]; then
        tr -d '\r' <"$WORK/$CALL.log" | tail -1 | grep -qx '<END-OF-FILE>' ||
            fail "a finished quit left a log without its score table"
    fi
}

# --- the run -------------------------------------------------------------------------------
make_station
make_big_log
cp "$WORK/KELP.ini" "$WORK/.ini-old"
cp "$WORK/Texts.lst" "$WORK/.texts-old"
log_calls "$WORK/$CALL.log" >"$MODEL"
: >"$SNAP"
measure_reload # also gives the large log the points of a replay
kill_at 0
declare -A seen
for k in $(seq "$KILLS"); do
    rnd 7 && scenario=$R
    # Now and then a stale temporary file, as a crash in the middle of a write leaves one.
    rnd 3 && [ $R = 0 ] && echo partial >"$WORK/.kelp-tmp-stale$k"
    start
    must_see "Station:" 10
    type C-j
    if [ "$scenario" = 0 ]; then
        rnd $((RELOAD_MS * 5 / 4)) && kill_at $R
        seen[reload]=$((${seen[reload]:-0} + 1))
        continue
    fi
    must_see "$CALL log:" 60
    settle
    check_log
    warm_up
    case $scenario in
    1) name=idle; rnd 500 && kill_at $R ;;
    2) name=logged; log_qso cut; rnd 60 && kill_at $R ;;
    3) name=edit; edit_last cut; rnd $((REWRITE_MS * 3 / 2)) && kill_at $R ;;
    4) name=delete; delete_last cut; rnd $((REWRITE_MS * 3 / 2)) && kill_at $R ;;
    5)
        name=undelete
        delete_last
        undelete cut
        rnd $((REWRITE_MS * 3 / 2)) && kill_at $R
        ;;
    6) name=quit; quit_scenario ;;
    7) name=texts; texts_scenario ;;
    esac
    seen[$name]=$((${seen[$name]:-0} + 1))
done
# The last kill is checked by one more start.
start_to_main
settle
check_log
kill_at 0
summary=""
for name in "${!seen[@]}"; do summary+=" $name=${seen[$name]}"; done
echo "PASS: $KILLS kills ($summary ), log of $(wc -l <"$MODEL") QSOs, SEED=$SEED RELOAD_MS=$RELOAD_MS"
[ -n "${KEEP:-}" ] || rm -rf "$WORK"

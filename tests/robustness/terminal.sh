#!/bin/bash
# Terminal robustness: the built program in tmux through the changes a real terminal goes
# through. Each case starts from a station known from an earlier run, logs QSOs and checks
# what can be seen from outside: the screen, the exit code, the files.
#   resize     below 80 x 25 and back: a request to enlarge, keys still taken, full redraw
#   colourless TERM=vt100 and TERM=xterm-mono: the screen is usable, a normal quit works
#   locale     a locale that is not UTF-8: a message, exit code 1, nothing drawn, no file touched
#   hangup     SIGHUP and a closed terminal, also while CW is sent: the program ends at once
#              with 128 + 1, every QSO in the log, and the next start shows them all
#
# usage: terminal.sh KELP [CASE...]
set -u
KELP=$(realpath "$1")
shift
CASES=${*:-resize colourless locale hangup}
. "$(dirname "$0")/lib.sh"
need
trap 'cleanup; rm -rf "${ROOT:-}"' EXIT
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/kelp-terminal.XXXXXX")
N=0

fresh() {
    N=$((N + 1))
    WORK=$ROOT/$N
    make_station
}

# log_one CALL NUMBER: one QSO, confirmed by the last row of the QSO list.
log_one() {
    type "$1" Space "$2" Enter
    local deadline=$(($(now_ms) + 10000))
    until row 20 | grep -aqF " $1 "; do
        [ "$(now_ms)" -gt $deadline ] && fail "QSO $1 did not show in the list"
        sleep 0.02
    done
}

# in_log CALL...: each call once in the log.
in_log() {
    local c
    for c in "$@"; do
        [ "$(qso_lines "$WORK/$CALL.log" | cut -c30-39 | grep -c "^$c *$")" = 1 ] ||
            fail "$c is not in the log exactly once"
    done
}

no_temporaries() {
    ! ls -A "$WORK" | grep -q '^\.kelp-tmp-' || fail "temporary files left: $(ls -A "$WORK")"
}

quit_cleanly() {
    type M-q
    must_see "Do you really want to quit?" 5
    type y
    local code
    code=$(wait_exit 10) || fail "the program did not end after Alt+Q, Y"
    [ "$code" = 0 ] || fail "quit ended with exit code $code: $(cat "$WORK/.stderr")"
    tr -d '\r' <"$WORK/$CALL.log" | tail -1 | grep -qx '<END-OF-FILE>' ||
        fail "the log has no score table after a quit"
}

main_screen_whole() {
    row 1 | grep -aqF "THE GRAND KELP CUP CW CONTEST" || fail "row 1 is not the title after $1"
    row 12 | grep -aqF "$CALL log:" || fail "the QSO list frame is missing after $1"
    row 25 | grep -aqF "LYNX" || fail "the key boxes are missing after $1"
    ! screen | grep -aqF "Please enlarge" || fail "the enlarge request stayed after $1"
}

case_resize() {
    fresh
    start_to_main
    log_one RK3AAA 3123
    local size cols rows n=0
    for size in "60 20" "79 25" "80 24" "20 5"; do
        read -r cols rows <<<"$size"
        n=$((n + 1))
        tm resize-window -x "$cols" -y "$rows"
        must_see "Please enlarge" 5
        # The program keeps taking keys while it cannot draw.
        type "RK3AB$n" Space 3456 Enter
        sleep 0.3
        tm resize-window -x 80 -y 25
        wait_for_list "RK3AB$n" || fail "the QSO typed at $cols x $rows is not shown after the resize back"
        main_screen_whole "a resize to $cols x $rows"
    done
    quit_cleanly
    in_log RK3AAA RK3AB1 RK3AB2 RK3AB3 RK3AB4
    echo "PASS resize"
}

wait_for_list() {
    local deadline=$(($(now_ms) + 5000))
    until qso_list | grep -aqF " $1 "; do
        [ "$(now_ms)" -gt $deadline ] && return 1
        sleep 0.02
    done
}

case_colourless() {
    local term
    for term in vt100 xterm-mono; do
        if ! infocmp "$term" >/dev/null 2>&1; then
            echo "note: no terminfo entry for $term; not tried"
            continue
        fi
        fresh
        TERM_NAME=$term start_to_main
        log_one RK4AAA 4123
        main_screen_whole "a start with TERM=$term"
        quit_cleanly
        in_log RK4AAA
        no_temporaries
        echo "PASS colourless TERM=$term"
    done
}

case_locale() {
    local settings lang all
    for settings in "C -" "POSIX -" "C.UTF-8 C" "en_US.ISO-8859-1 -"; do
        read -r lang all <<<"$settings"
        [ "$all" = - ] && all=""
        fresh
        local before
        before=$(cd "$WORK" && md5sum KELP.ini Texts.lst "$CALL.log")
        LANG_NAME=$lang LC_ALL_NAME=$all start
        local code
        code=$(wait_exit 5) || fail "with LANG=$lang LC_ALL=$all the program did not end"
        [ "$code" = 1 ] || fail "with LANG=$lang LC_ALL=$all the exit code is $code, not 1"
        grep -q "UTF-8" "$WORK/.stderr" ||
            fail "with LANG=$lang LC_ALL=$all no word about the locale: $(cat "$WORK/.stderr")"
        [ -z "$(screen | grep -av '^Pane is dead' | tr -d ' \n')" ] || fail "with LANG=$lang LC_ALL=$all something was drawn"
        [ "$before" = "$(cd "$WORK" && md5sum KELP.ini Texts.lst "$CALL.log")" ] ||
            fail "with LANG=$lang LC_ALL=$all a file changed"
        [ ! -e "$WORK/$CALL.bak" ] || fail "with LANG=$lang LC_ALL=$all the log was touched"
        echo "PASS locale LANG=$lang LC_ALL=$all"
    done
}

# hangup HOW: ends the program's terminal or signals it, then checks the way it ended.
case_hangup() {
    local how
    for how in signal close signal-while-sending close-while-sending; do
        fresh
        # A long message: the program must not key it to its end before it stops.
        sed -i '1s/.*/F1:  TEST TEST TEST TES\r/' "$WORK/Texts.lst"
        start_to_main
        log_one RK5AAA 5123
        log_one RK5AAB 5124
        if [[ $how == *-while-sending ]]; then
            type F1 # a message of the own call goes out (no keying port: timing only)
        fi
        local t0
        t0=$(now_ms)
        case $how in
        signal*) kill -HUP "$PID" ;;
        close*) tm kill-server ;;
        esac
        local code
        code=$(wait_exit 3) || fail "3 s after SIGHUP ($how) the program is still running"
        [ "$code" = 129 ] || fail "after SIGHUP ($how) the exit code is $code, not 129: $(cat "$WORK/.stderr")"
        echo "  $how: ended in $(($(now_ms) - t0)) ms"
        in_log RK5AAA RK5AAB
        start_to_main
        wait_for_list RK5AAB || fail "after SIGHUP ($how) the next start does not show the QSOs"
        no_temporaries
        kill -KILL "$PID"
        echo "PASS hangup ($how)"
    done
}

for c in $CASES; do "case_$c"; done

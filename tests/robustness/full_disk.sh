#!/bin/bash
# A full disk while logging: the built program in tmux on a real small file system (a tmpfs of
# 64 KiB), filled up while QSOs are logged. What must hold:
#   - a QSO whose line does not fit is told ("LOG NOT WRITTEN") and marked ("LOG BEHIND: n QSO")
#     while the log file ends in whole lines only, holding exactly the unmarked QSOs;
#   - once space is freed the file catches up by itself and the marker goes;
#   - a SIGKILL at the marker, and one after the file caught up, followed by a restart: every
#     QSO the screen did not mark is in the log exactly once, and no QSO marked as not written
#     (and never written) is in it.
# Mounting needs root; without it the script is skipped.
#
# usage: full_disk.sh KELP
set -u
KELP=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
need
[ "$(id -u)" = 0 ] || { echo "SKIP: mounting a small tmpfs needs root"; exit $SKIP; }
command -v mount >/dev/null || { echo "SKIP: mount is not installed"; exit $SKIP; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelp-full-disk.XXXXXX")
mount -t tmpfs -o size=64k tmpfs "$WORK" || { echo "SKIP: cannot mount a tmpfs here"; exit $SKIP; }
trap 'cleanup; umount "$WORK" 2>/dev/null; rmdir "$WORK"' EXIT

CONFIRMED=()  # logged without a mark, or written once the file caught up
MARKED=()     # marked as not written when the program was killed
N=0

# Fills every free byte of the file system.
fill_disk() { dd if=/dev/zero of="$WORK/filler" bs=4096 2>/dev/null; sync; }
free_disk() { rm -f "$WORK/filler"; }

# SIGKILL now; the wrapper may find no room to record the exit code, so the pid is watched.
kill_now() {
    kill -KILL "$PID" 2>/dev/null || true
    local deadline=$(($(now_ms) + 5000))
    while kill -0 "$PID" 2>/dev/null; do
        [ "$(now_ms)" -gt $deadline ] && fail "the program survived SIGKILL"
        sleep 0.02
    done
}

marker() { row 12 | grep -aoE "LOG BEHIND: [0-9]+ QSO" || true; }

# log_next: logs one more QSO; returns 1 when the program said it could not write it (the
# message is left on the screen).
log_next() {
    N=$((N + 1))
    CALL_N=$(printf 'RA%dAA' "$N")
    type "$CALL_N" Space "$((3000 + N))" Enter
    local deadline=$(($(now_ms) + 10000))
    while :; do
        screen | grep -aqF "LOG NOT WRITTEN" && return 1
        row 20 | grep -aqF " $CALL_N " && return 0
        [ "$(now_ms)" -gt $deadline ] && fail "QSO $CALL_N was neither listed nor refused"
        sleep 0.02
    done
}

# acknowledge: a key takes the message away; the marker stays.
acknowledge() {
    type x
    wait_gone "LOG NOT WRITTEN" 5 || fail "the message stayed after a key"
    # The key only acknowledged: nothing was typed into the entry line.
    wait_for " $CALL_N " 5 || fail "QSO $CALL_N is not in the list after the message"
}

# The log file holds whole lines only and exactly the confirmed QSOs, each once.
check_log() {
    local log=$WORK/$CALL.log c
    [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$1: the log ends in a fragment"
    for c in "${CONFIRMED[@]}"; do
        [ "$(qso_lines "$log" | cut -c30-39 | grep -c "^$c *$")" = 1 ] ||
            fail "$1: $c is not in the log exactly once"
    done
    for c in "${MARKED[@]}"; do
        ! qso_lines "$log" | cut -c30-39 | grep -q "^$c *$" ||
            fail "$1: $c was reported as not written, yet it is in the log"
    done
    # The fixture's QSO and the confirmed ones, nothing else.
    [ "$(qso_lines "$log" | wc -l)" = $((1 + ${#CONFIRMED[@]})) ] ||
        fail "$1: $(qso_lines "$log" | wc -l) QSO lines, expected $((1 + ${#CONFIRMED[@]}))"
}

# Logs until a QSO is refused, then one more while the disk stays full.
log_until_full() {
    local tries=0
    while log_next; do
        CONFIRMED+=("$CALL_N")
        tries=$((tries + 1))
        [ $tries -gt 120 ] && fail "the disk never filled up"
    done
    FIRST_BEHIND=$CALL_N
    acknowledge
    [ "$(marker)" = "LOG BEHIND: 1 QSO" ] || fail "marker \"$(marker)\" after the first refusal"
    log_next && fail "a QSO was written on a full disk"
    SECOND_BEHIND=$CALL_N
    # Marked at once, while the message still waits for its key.
    [ "$(marker)" = "LOG BEHIND: 2 QSO" ] || fail "marker \"$(marker)\" after the second refusal"
}

# Round 1: killed at the marker, with the message on the screen; the disk freed for the restart.
make_station
start_to_main
fill_disk
log_until_full
check_log "at the marker"
kill_now
MARKED=("$FIRST_BEHIND" "$SECOND_BEHIND")
check_log "killed at the marker"
free_disk
start_to_main
check_log "restarted after a kill at the marker"

# Round 2: the disk fills again; space freed, the file catches up by itself; killed after.
fill_disk
log_until_full
acknowledge
free_disk
deadline=$(($(now_ms) + 5000))
while [ -n "$(marker)" ]; do
    [ "$(now_ms)" -gt $deadline ] && fail "the marker stayed after space was freed"
    sleep 0.02
done
CONFIRMED+=("$FIRST_BEHIND" "$SECOND_BEHIND")
check_log "caught up"
log_next || fail "a QSO was refused with space free"
CONFIRMED+=("$CALL_N")
check_log "logging again"
kill_now
start_to_main
check_log "restarted after a kill once caught up"
echo "PASS: ${#CONFIRMED[@]} QSOs kept, ${#MARKED[@]} marked as not written and absent"

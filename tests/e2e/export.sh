#!/usr/bin/env bash
# The exports on a real terminal: three QSOs logged (mode SB, the first start's default), the quit confirmed, and the Cabrillo,
# ADIF and summary files found beside the log; then `kelp export cabrillo` run by hand.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start UA3DX

_log_qso() {  # CALL NUMBER
    e2e_type "$1"
    e2e_step Space
    e2e_type "$2"
    e2e_step C-j
    e2e_wait_row 20 "${1^^}"
}
_log_qso rk3aa 015
_log_qso dl1abc 312
_log_qso ua9aa 1234
e2e_quit

for file in UA3DX.cbr UA3DX.adi UA3DX.sum UA3DX.html; do
    [ -f "$SCRATCH/$file" ] || e2e_fail "no $file after the quit: $(ls "$SCRATCH")"
done
cbr=$(tr -d '\r' <"$SCRATCH/UA3DX.cbr")
[ "$(grep -c '^QSO: 14000 PH ' <<<"$cbr")" = 3 ] || e2e_fail "not three QSO lines: $cbr"
grep -q '^QSO: 14000 PH [0-9-]* [0-9]* UA3DX  *2 001  RK3AA  *2 015$' <<<"$cbr" ||
    e2e_fail "the first QSO line is wrong: $cbr"
grep -q '^CLAIMED-SCORE: [1-9]' <<<"$cbr" || e2e_fail "no claimed score: $cbr"
[ "$(tail -n 1 <<<"$cbr")" = "END-OF-LOG:" ] || e2e_fail "the Cabrillo file does not end"
[ "$(grep -o '<EOR>' "$SCRATCH/UA3DX.adi" | wc -l)" = 3 ] || e2e_fail "not three ADIF records"
grep -q 'Claimed score: ' "$SCRATCH/UA3DX.sum" || e2e_fail "no claimed score in the summary"
# CR LF line ends.
[ "$(head -n 1 "$SCRATCH/UA3DX.cbr" | od -An -c | tr -s ' ' | tail -c 7)" = ' \r \n' ] ||
    e2e_fail "the Cabrillo file lacks CR LF"

# By hand, in the contest folder: the path is printed and the exit code is 0.
rm "$SCRATCH/UA3DX.cbr"
out=$(cd "$SCRATCH" && "$KELP" export cabrillo) || e2e_fail "kelp export cabrillo failed"
[ "$out" = UA3DX.cbr ] || e2e_fail "printed \"$out\""
cmp -s <(tr -d '\r' <"$SCRATCH/UA3DX.cbr") <(cat <<<"$cbr") ||
    e2e_fail "the command and the quit wrote different files"
# A log in another folder: its exports go beside it.
out=$("$KELP" export adif "$SCRATCH/UA3DX.log") || e2e_fail "kelp export adif LOG failed"
[ "$out" = "$SCRATCH/UA3DX.adi" ] || e2e_fail "printed \"$out\""
# A problem: exit 1, the file and line named, nothing written.
printf 'FEB.30.2002  14   CW  12:00  UA3DX      2001   3005      12  10  50  3D\r\n' >"$SCRATCH/BAD.log"
if err=$("$KELP" export cabrillo "$SCRATCH/BAD.log" 2>&1); then e2e_fail "a bad log exported"; fi
[[ $err == *"BAD.log line 1: "* ]] || e2e_fail "the problem is not named: $err"
[ ! -e "$SCRATCH/BAD.cbr" ] || e2e_fail "a bad log left a file"
echo "PASS"

#!/usr/bin/env bash
# Cyrillic typed on a UTF-8 terminal is shown as typed and kept in the files as the program's
# own single bytes (code page 866).
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start UA3ABC "Иван Ёлкин"

# The log header holds the name in code page 866: И в а н = 88 A2 A0 AD, Ё л к и н = F0 AB AA A8 AD.
log="$SCRATCH/UA3ABC.log"
[ -f "$log" ] || e2e_fail "no log written"
want=$(printf '\x88\xa2\xa0\xad \xf0\xab\xaa\xa8\xad' | od -An -tx1 | tr -s ' ')
got=$(od -An -tx1 -v "$log" | tr -d '\n' | tr -s ' ')
[[ $got == *"$want"* ]] || e2e_fail "the log does not hold the name in code page 866:$want"
# No UTF-8 reached the file.
if od -An -tx1 -v "$log" | tr -d '\n' | grep -qE 'd0 |d1 '; then e2e_fail "UTF-8 bytes in the log"; fi
echo PASS

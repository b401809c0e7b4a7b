#!/usr/bin/env bash
# What the program asks of the terminal: the arguments it takes, a UTF-8 locale, a terminal of
# at least 80 x 25 (a smaller one shows a request until it is enlarged).
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# --help and --version print and exit; nothing else is an argument.
out=$("$KELP" --help) || e2e_fail "--help failed"
grep -qF "Usage: kelp" <<<"$out" || e2e_fail "--help printed: $out"
grep -qF "KELP_COM1" <<<"$out" || e2e_fail "--help does not name the port variables"
out=$("$KELP" --version) || e2e_fail "--version failed"
[[ $out =~ ^kelp\ [0-9]+\.[0-9]+ ]] || e2e_fail "--version printed: $out"
"$KELP" --bogus >/dev/null 2>"$SCRATCH/err" && e2e_fail "an unknown argument was accepted"
grep -qF -- "--bogus" "$SCRATCH/err" || e2e_fail "the unknown argument is not named"

# Without a UTF-8 locale the program says so and draws nothing.
out=$(cd "$SCRATCH" && LC_ALL=C LANG=C "$KELP" 2>&1 </dev/null)
code=$?
e2e_expect_eq "exit code without UTF-8" 1 "$code"
grep -qF "UTF-8" <<<"$out" || e2e_fail "no word about the locale: $out"
# Without a terminal it says so too.
out=$(cd "$SCRATCH" && LC_ALL=C.UTF-8 "$KELP" 2>&1 </dev/null)
e2e_expect_eq "exit code without a terminal" 1 "$?"
grep -qF "terminal" <<<"$out" || e2e_fail "no word about the terminal: $out"

# A terminal smaller than 80 x 25 shows a request; enlarged, the screen comes back whole.
e2e_start
"${T[@]}" resize-window -t kelp -x 70 -y 20
e2e_wait_text "Please enlarge the terminal to 80 x 25 (now 70 x 20)"
"${T[@]}" resize-window -t kelp -x 80 -y 25
e2e_to_station_screen
e2e_expect_text 16 1 "THE GRAND KELP CUP CW CONTEST"
_e2e_no_request() { ! _e2e_has_text "enlarge"; }
e2e_wait_for "the request to go" _e2e_no_request
# Typing goes on where it was.
e2e_type "dl1abc"
e2e_wait_text "DL1ABC"
# A larger terminal shows the screen at its top-left.
"${T[@]}" resize-window -t kelp -x 100 -y 30
e2e_wait_for "the screen at the top-left" _e2e_row_has 1 "THE GRAND KELP CUP CW CONTEST"
e2e_expect_text 16 1 "THE GRAND KELP CUP CW CONTEST"
e2e_expect_text 16 5 "DL1ABC"
echo PASS

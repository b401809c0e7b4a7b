#!/usr/bin/env bash
# The keyed line on a real terminal, through a recording serial port: the dot length at 20, 36
# and 50 WpM is 1200 / WpM ms, and in the keyboard sender a letter typed after Enter has sent
# "DE" and the call raises PTT the PTT delay (25 ms) before the key.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_prepare_cw_on_com1
e2e_new_server
e2e_start_recorded
e2e_take_previous_setup

# The median key-down time of the dots (the shortest elements) in the recording, in us.
_dot_us() {
    awk '$2 == 1 && down == 0 { down = $1 } $2 == 0 && down != 0 { print $1 - down; down = 0 }' \
        "$LINE_LOG" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

for wpm in 20 36 50; do
    e2e_step M-s
    e2e_type "$wpm"
    e2e_step Enter
    e2e_wait_row 22 "$wpm WpM"
    : >"$LINE_LOG"
    e2e_step M-k
    e2e_wait_row 22 "KeyBoard sender:"
    e2e_type "55"  # ten dots
    E2E_TIMEOUT=20 e2e_wait_for "ten dots keyed" _e2e_line_up_after 10
    e2e_step Escape
    dot=$(_dot_us)
    ideal=$((1200000 / wpm))
    # Within 5 % of the PARIS dot: the old steps (96, 29 and 17 ms) are far outside.
    ((dot * 100 > ideal * 95 && dot * 100 < ideal * 105)) ||
        e2e_fail "$wpm WpM: dots of $dot us, not about $ideal us"
    echo "$wpm WpM: dot $dot us (ideal $ideal us)"
done

# The keyboard sender: Enter sends "DE UA3DX", the line goes idle; then one letter.
e2e_step M-s
e2e_type "20"
e2e_step Enter
e2e_step M-k
e2e_wait_row 22 "KeyBoard sender:"
: >"$LINE_LOG"
e2e_keys Enter
E2E_TIMEOUT=20 e2e_wait_for "DE and the call keyed, PTT off" _e2e_line_up_after 21 idle
mark=$(wc -l <"$LINE_LOG")
e2e_type "e"
E2E_TIMEOUT=20 e2e_wait_for "the letter keyed" _e2e_line_up_after 22
lead=$(tail -n +"$((mark + 1))" "$LINE_LOG" |
    awk '$3 == 1 && rts == 0 { rise = $1 } $2 == 1 && rise != 0 { print $1 - rise; exit } { rts = $3 }')
[ -n "$lead" ] || e2e_fail "no PTT rise before the key: $(tail -n +"$((mark + 1))" "$LINE_LOG")"
((lead >= 24900)) || e2e_fail "the key went down $lead us after PTT, before the 25 ms delay"
echo "PTT lead after Enter: $lead us"
e2e_step Escape
e2e_quit
echo PASS

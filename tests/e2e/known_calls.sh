#!/usr/bin/env bash
# The partial check with a MASTER.SCP on a real terminal: the calls of the file that contain
# the typed text, a worked call in its own colour, and for a call in no file the calls one edit
# away from it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
_colours_are() { [ "$(e2e_colours "$1" "$2")" = "$3 $4" ]; }

# A MASTER.SCP as distributed (release comment, order line, one call a line, CR LF), with
# 20,000 calls of which only four contain "A3D".
{
    printf '# Release 2026.08.14\r\n!!Order,1,1\r\n'
    awk 'BEGIN {
        split("DL K W N G F I SP OK JH", pre, " ");
        for (i = 0; i < 20000; i++)
            printf "%s%d%c%c%c\r\n", pre[i % 10 + 1], int(i / 10) % 10, 66 + int(i / 100) % 24,
                   66 + int(i / 2400) % 24, 66 + i % 24
    }'
    printf 'UA3DX\r\nra3da\r\nUA3DZZ\r\nDA3DL\r\n'
} >"$SCRATCH/MASTER.SCP"

e2e_start
e2e_setup_first_start UA1ABC
# The whole pane for the list.
e2e_wait_text "RUSSIAN OBLASTs:"
e2e_step M-o
_no_oblasts() { ! _e2e_has_text "RUSSIAN OBLASTs:"; }
e2e_wait_for "the oblast list gone" _no_oblasts

# A QSO with a station in no file.
e2e_type "ra3dq"
e2e_step Space
e2e_type "015"
e2e_step C-j
e2e_wait_row 20 "RA3DQ"

# "A3D": the worked call first (light red: worked on this band), then the file's calls that
# contain the text, in order (light cyan).
e2e_type "a3d"
e2e_wait_row 2 "RA3DQ"
e2e_expect_text 56 2 "RA3DQ     "
e2e_expect_colours 56 2 12 1
expected=("DA3DL" "RA3DA" "UA3DX" "UA3DZZ")
for i in 0 1 2 3; do
    e2e_expect_text 56 $((3 + i)) "$(printf '%-10s' "${expected[i]}")"
    e2e_expect_colours 56 $((3 + i)) 11 1
done
e2e_expect_text 56 7 "          "

# "UA3DY" is in no file: the calls one edit away, in yellow.
e2e_keys C-w
e2e_type "ua3dy"
e2e_wait_row 2 "UA3DX"
e2e_expect_text 56 2 "UA3DX     "
e2e_expect_colours 56 2 14 1
e2e_expect_text 56 3 "          "

# "UA3DX" is in the file: listed as the file's call, nothing one edit away.
e2e_keys BSpace
e2e_type "x"
e2e_wait_for "UA3DX in the file's colour" _colours_are 56 2 11 1
e2e_expect_text 56 3 "          "
echo PASS

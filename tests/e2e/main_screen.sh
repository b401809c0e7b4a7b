#!/usr/bin/env bash
# The main screen on a real terminal: title and help hint in place, box-drawing characters,
# colours, the status line with the running clock.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start
e2e_setup_first_start DL1ABC

e2e_expect_text 25 1 "THE GRAND KELP CUP CW CONTEST"
e2e_expect_colours 25 1 11 0            # light cyan on black
e2e_expect_text 68 1 "Alt+H = HELP"
e2e_expect_colours 68 1 7 0
e2e_expect_text 1 1 "████████████"       # the stripe block, code 219
for want in "1 15" "2 9" "3 12"; do  # white, light blue, light red
    read -r row fg <<<"$want"
    got=$(e2e_colours 1 "$row")
    e2e_expect_eq "stripe colour of row $row" "$fg" "${got% *}"
done

# The band table frame: double top and left, single right and bottom sides.
e2e_expect_text 23 2 "╔══════════════════════════════╕"
e2e_expect_text 23 3 "║ Band QSOs  QSO  QRA  ZONE OBL│"
e2e_expect_colours 23 2 7 1            # light grey on blue
# The log frame with the own call on its top line.
e2e_expect_text 2 12 "╔════ DL1ABC log: "
e2e_expect_text 2 22 "╙───"
e2e_expect_text 54 22 "┘"

# The status line: light grey background, blue text; band, mode and a clock that runs.
e2e_expect_colours 3 21 1 7
e2e_expect_text 4 21 "14 "
clock=$(e2e_text 11 21 8)
[[ $clock =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] || e2e_fail "no clock on the status line: \"$clock\""
clock_moved() { [ "$(e2e_text 11 21 8)" != "$clock" ]; }
e2e_wait_for "the clock to tick" clock_moved
# The clock shows UT, whatever the local zone.
utc_hour=$(date -u +%H)
hour=$(e2e_text 11 21 2)
[ "$hour" = "$utc_hour" ] || [ "$(date -u +%M)" = 00 ] || e2e_fail "clock hour $hour is not UT ($utc_hour)"

# The cursor waits in the call field.
e2e_wait_cursor 20 21
echo PASS

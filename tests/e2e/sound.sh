#!/usr/bin/env bash
# The sidetone on the sound card: kelp's ALSA output goes to a file plugin set up here (a
# private ALSA configuration), and the samples of F1 ("CQ TEST ..." at 20 WpM) must show the
# 588 Hz tone for each element, as long as the element, and silence between.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
SEGMENTS=${2:?the tone_segments program}
raw="$SCRATCH/sidetone.raw"
cat >"$SCRATCH/asound.conf" <<CONF
pcm.kelptest {
    type file
    slave { pcm { type null } }
    file "$raw"
    format "raw"
}
CONF
printf '[sidetone]\noutput = sound\ndevice = kelptest\nvolume = 50\n' >"$SCRATCH/Options.ini"

e2e_start "$SCRATCH" "env ALSA_CONFIG_PATH=$SCRATCH/asound.conf $KELP"
e2e_setup_first_start UA3DX
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit
"${T[@]}" kill-server

# Restarted in CW with no port (the sidetone alone), with the previous setup.
sed -i '2s/^\(.\)./\11/; 2s/^\(...\)./\17/' "$SCRATCH/KELP.ini"
rm -f "$raw"
e2e_new_server
e2e_start "$SCRATCH" "env ALSA_CONFIG_PATH=$SCRATCH/asound.conf $KELP"
e2e_wait_text "CTRL+ENTER for previous setup"
e2e_step C-j
e2e_wait_text "Points.lst"
e2e_type y
e2e_wait_for "the main screen" _e2e_row_has 1 "Alt+H = HELP"
e2e_settle
if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
e2e_wait_for "the main screen" _e2e_on_main_screen
[ -s "$raw" ] || e2e_fail "nothing written to the ALSA file plugin"

# The missing-Points.lst beep (880 Hz, 100 ms) comes first, then the elements of F1.
_tones() { [ "$("$SEGMENTS" "$raw" | grep -c '^tone')" -ge "$1" ]; }
e2e_keys F1
e2e_wait_for "the beep and the eight elements of CQ done" _tones 10
e2e_step Escape
e2e_keys M-q
e2e_wait_row 22 "quit"
e2e_type y
e2e_wait_exit

report=$("$SEGMENTS" "$raw")
echo "$report"
# C (dash dot dash dot) and Q (dash dash dot dash) at 60 ms dots.
expected=(180 60 180 60 180 180 60 180)
mapfile -t tones < <(grep '^tone' <<<"$report")
read -r _ _ length hz <<<"${tones[0]}"
awk -v l="$length" -v h="$hz" 'BEGIN { exit !(l >= 99 && l <= 105 && h >= 875 && h <= 885) }' ||
    e2e_fail "the Points.lst beep: $length ms at $hz Hz, expected 100 ms at 880 Hz"
tones=("${tones[@]:1}")
((${#tones[@]} >= 8)) || e2e_fail "only ${#tones[@]} tones"
for i in 0 1 2 3 4 5 6 7; do
    read -r _ start length hz <<<"${tones[$i]}"
    awk -v l="$length" -v e="${expected[$i]}" -v h="$hz" \
        'BEGIN { exit !(l >= e - 1 && l <= e + 5 && h >= 583 && h <= 593) }' ||
        e2e_fail "element $((i + 1)): $length ms at $hz Hz, expected ${expected[$i]} ms at 588 Hz"
done
e2e_expect_eq "samples outside the tones" "silent-max 0" "$(grep '^silent-max' <<<"$report")"
echo PASS

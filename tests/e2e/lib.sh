# Helpers for the real-terminal tests: the built kelp runs in tmux (its own server socket,
# 80 x 25, TERM=tmux-256color, a UTF-8 locale) in a scratch folder; tests type with send-keys
# and read the screen with capture-pane. Source this file, then call e2e_init "$kelp".
# Positions are 1-based (column, row), as the program counts them.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds any wait may take before the test fails

e2e_init() {
    KELP=$(realpath "$1")
    command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
    [ -x "$KELP" ] || { echo "FAIL: no program at $1"; exit 1; }
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/kelp-e2e.XXXXXX")
    E2E_DATA=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../data")
    E2E_SERVERS=0
    e2e_new_server
    trap e2e_cleanup EXIT
    E2E_FAILED=0
}

# Each run of the program gets a tmux server of its own (a server just told to quit may still
# hold its socket for a moment).
e2e_new_server() {
    [ -n "${T:-}" ] && "${T[@]}" kill-server 2>/dev/null
    E2E_SERVERS=$((E2E_SERVERS + 1))
    T=(tmux -L "kelp-e2e-$$-$E2E_SERVERS" -f /dev/null)
}

e2e_cleanup() {
    local n
    for ((n = 1; n <= E2E_SERVERS; n++)); do
        tmux -L "kelp-e2e-$$-$n" kill-server 2>/dev/null
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/kelp-e2e-$$-$n"
    done
    rm -rf "$SCRATCH"
}

e2e_fail() {
    echo "FAIL: $*"
    echo "--- screen:"
    "${T[@]}" capture-pane -p -t kelp 2>/dev/null | nl -ba -w2 -s'|'
    echo "--- cursor: $(e2e_cursor 2>/dev/null)"
    exit 1
}

# The command that runs kelp with its clock starting at SPEC ("@2027-03-01 23:59:35"), the
# faketime library preloaded directly: the faketime wrapper names its shared-memory files after
# its process id and refuses to start when a killed run left a file of the same name behind.
# In a sanitizer build the sanitizer runtime must be told that faketime is preloaded first.
e2e_faketime_command() {
    local lib
    lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)
    [ -n "$lib" ] || return 1
    echo "env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$lib FAKETIME='$1' $KELP"
}

# Starts a pane running COMMAND (default: kelp) in FOLDER (default: the scratch folder).
# The pane stays after the program ends, so its exit status and last screen can be read.
# A contest folder as `make run` prepares it: the shipped messages are there.
e2e_prepare_folder() {
    mkdir -p "$1"
    [ -f "$1/Texts.lst" ] || cp "$E2E_DATA/Texts.lst" "$1/"
}

e2e_start() {
    local folder=${1:-$SCRATCH} command=${2:-$KELP}
    e2e_prepare_folder "$folder"
    "${T[@]}" new-session -d -s kelp -x 80 -y 25 -c "$folder" \
        -e TERM=tmux-256color -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 "$command" \; \
        set -s escape-time 10 \; set -g remain-on-exit on
}

# Starts an interactive shell in the pane, to run kelp from it and look at the terminal after.
e2e_start_shell() {
    e2e_start "${1:-$SCRATCH}" "env PS1='e2e\$ ' bash --norc --noprofile"
    e2e_wait_text 'e2e$'
}

e2e_keys() { "${T[@]}" send-keys -t kelp "$@"; }
# Types text literally (no key names).
e2e_type() { "${T[@]}" send-keys -t kelp -l "$1"; }

e2e_screen() { "${T[@]}" capture-pane -p -N -t kelp; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
# LENGTH characters from (COLUMN, ROW); characters, not bytes (box drawing is UTF-8).
e2e_text() {
    local line
    line=$(e2e_row "$2")
    printf '%s' "${line:$(($1 - 1)):$3}"
}
# The cursor as "COLUMN ROW".
e2e_cursor() {
    local x y
    read -r x y < <("${T[@]}" display -p -t kelp '#{cursor_x} #{cursor_y}')
    echo "$((x + 1)) $((y + 1))"
}
e2e_pane() { "${T[@]}" display -p -t kelp "$1"; }

# Waits until the command (the arguments after MESSAGE) succeeds, polling; fails with
# MESSAGE after the timeout.
e2e_wait_for() {
    local message=$1 deadline=$((SECONDS + E2E_TIMEOUT))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "timed out waiting for $message"
        sleep 0.02
    done
}
_e2e_has_text() { e2e_screen | grep -qF -- "$1"; }
_e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
_e2e_cursor_is() { [ "$(e2e_cursor)" = "$1 $2" ]; }
_e2e_dead() { [ "$(e2e_pane '#{pane_dead}')" = 1 ]; }
_e2e_changed() { [ "$(e2e_screen)$(e2e_cursor)" != "$1" ]; }
e2e_wait_text() { e2e_wait_for "\"$1\" on the screen" _e2e_has_text "$1"; }
e2e_wait_row() { e2e_wait_for "\"$2\" on row $1" _e2e_row_has "$1" "$2"; }
e2e_wait_cursor() { e2e_wait_for "the cursor at $1 $2" _e2e_cursor_is "$1" "$2"; }
e2e_wait_exit() { e2e_wait_for "the program to end" _e2e_dead; }

# Checks.
e2e_expect_eq() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || e2e_fail "$1: expected \"$2\", got \"$3\""
}
e2e_expect_text() {  # COLUMN ROW TEXT
    local got
    got=$(e2e_text "$1" "$2" "${#3}")
    [ "$got" = "$3" ] || e2e_fail "at ($1,$2) expected \"$3\", got \"$got\""
}

# The colours of the cell at (COLUMN, ROW) as "FOREGROUND BACKGROUND" in the program's
# numbering (0 black, 1 blue, ... 7 light grey, 8..15 bright), read from capture-pane -e.
# tmux writes only the changes of attributes, carried over from one line to the next, so the
# lines above ROW are read too.
e2e_colours() {
    local column=$1 row=$2 line fg=7 bg=0 i cell r=0 params p
    local -a parts
    while IFS= read -r line; do
        r=$((r + 1))
        i=0
        cell=1
        while ((i < ${#line})); do
            if [ "${line:i:1}" = $'\e' ] && [ "${line:i+1:1}" = "[" ]; then
                params=${line:i+2}
                params=${params%%m*}
                i=$((i + 3 + ${#params}))
                IFS=';' read -ra parts <<<"${params:-0}"
                for ((p = 0; p < ${#parts[@]}; p++)); do
                    case ${parts[p]} in
                    0 | "") fg=7 bg=0 ;;
                    3[0-7]) fg=$(_e2e_dos $((parts[p] - 30))) ;;
                    9[0-7]) fg=$(_e2e_dos $((parts[p] - 90 + 8))) ;;
                    39) fg=7 ;;
                    4[0-7]) bg=$(_e2e_dos $((parts[p] - 40))) ;;
                    10[0-7]) bg=$(_e2e_dos $((parts[p] - 100 + 8))) ;;
                    49) bg=0 ;;
                    38) fg=$(_e2e_dos "${parts[p + 2]}") p=$((p + 2)) ;;
                    48) bg=$(_e2e_dos "${parts[p + 2]}") p=$((p + 2)) ;;
                    esac
                done
                continue
            fi
            if ((r == row && cell == column)); then
                echo "$fg $bg"
                return
            fi
            cell=$((cell + 1))
            i=$((i + 1))
        done
        ((r == row)) && break
    done < <("${T[@]}" capture-pane -p -e -N -t kelp)
    echo "$fg $bg"
}
_e2e_dos() {  # curses colour -> the program's colour number (the mapping is its own inverse)
    local map=(0 4 2 6 1 5 3 7)
    echo $((map[$1 & 7] + ($1 & 8)))
}
e2e_expect_colours() {  # COLUMN ROW FOREGROUND BACKGROUND
    local got
    got=$(e2e_colours "$1" "$2")
    [ "$got" = "$3 $4" ] || e2e_fail "colours at ($1,$2): expected \"$3 $4\", got \"$got\""
}

# Types KEYS (send-keys arguments) and waits until the screen or the cursor changed.
e2e_step() {
    local before
    before="$(e2e_screen)$(e2e_cursor)"
    e2e_keys "$@"
    e2e_wait_for "the screen to answer $*" _e2e_changed "$before"
}

# Waits until the screen and the cursor stay the same for a moment (a screen is drawn whole
# before the program waits for a key, but the terminal may show it in parts).
_e2e_same_twice() {
    local first
    first="$(e2e_screen)$(e2e_cursor)"
    sleep 0.05
    [ "$(e2e_screen)$(e2e_cursor)" = "$first" ]
}
e2e_settle() { e2e_wait_for "the screen to settle" _e2e_same_twice; }

# Past the notes shown before the first setup screen (a data file not found: any key goes on).
e2e_to_station_screen() {
    local steps=0
    e2e_wait_for "the first screen" _e2e_has_text "THE GRAND KELP CUP"
    e2e_settle
    until _e2e_has_text "Station:"; do
        ((steps++ < 10)) || e2e_fail "no Station screen"
        if _e2e_has_text "Any key"; then e2e_step Enter; else e2e_settle; fi
    done
    e2e_settle
}

# The text left of the cursor on its row: where the active prompt's label is.
e2e_prompt() {
    local column row line
    read -r column row < <(e2e_cursor)
    line=$(e2e_row "$row")
    printf '%s' "${line:0:column-1}"
}
_e2e_on_main_screen() {
    _e2e_row_has 1 "Alt+H = HELP" && [ "$(e2e_cursor | cut -d' ' -f2)" = 21 ] &&
        ! _e2e_row_has 22 "?"
}

# Walks the setup screens of a first start (no KELP.ini, no log) to the main screen, answering
# each prompt by the label left of the cursor: the own call CALL (default DL1ABC), the name NAME
# (default "Test Operator"), an
# e-mail address and an address; every choice list takes its first entry (Enter). Labels are
# tried right to left, as the screens put later prompts to the right of earlier ones.
e2e_setup_first_start() {
    local call=${1:-DL1ABC} name=${2:-Test Operator} steps=0 prompt
    e2e_to_station_screen
    until _e2e_on_main_screen; do
        ((steps++ < 40)) || e2e_fail "the setup screens did not lead to the main screen"
        e2e_settle
        prompt=$(e2e_prompt)
        [ -n "${E2E_TRACE:-}" ] && echo "setup prompt: [$prompt]"
        case $prompt in
        *"NEW PERIOD"*) e2e_step n ;;
        *"log is not found"* | *"OK?"* | *"(Y/"*) e2e_step y ;;
        *"Own zone:"* | *"Power:"* | *"Logging:"* | *"Mode:"* | *"Sent Nr:"* | *"Entry:"*) e2e_step Enter ;;
        *"Station:"*)
            if [[ $prompt =~ Station:\ *$ ]]; then e2e_type "$call"; fi
            e2e_step Enter
            ;;
        *"Name:"*) e2e_type "$name" && e2e_step Enter ;;
        *"E-mail:"*) e2e_type "op@example.org" && e2e_step Enter ;;
        *"Address:"*) e2e_type "1 Main Street" && e2e_step Enter ;;
        *[![:space:]]*)
            if _e2e_row_has 1 "Alt+H = HELP"; then
                e2e_wait_for "the main screen" _e2e_on_main_screen
            else
                e2e_step Enter
            fi
            ;;
        *) e2e_type "Town" && e2e_step Enter ;;  # the further address lines have no label
        esac
    done
    e2e_wait_row 21 ":"
}

# Runs kelp from the shell of the pane (e2e_start_shell) in FOLDER; the shell prints
# "kelp-exit=CODE" when it ends.
e2e_run_from_shell() {
    e2e_prepare_folder "${1:-$SCRATCH}"
    e2e_type "cd '${1:-$SCRATCH}' && '$KELP'; echo kelp-exit=\$?"
    e2e_keys Enter
}
# After kelp ended: the terminal is as the shell left it (cooked mode with echo, the normal
# screen, a visible cursor, normal cursor keys).
# The process id of the kelp started in the pane (directly or from its shell).
e2e_kelp_pid() {
    local pane
    pane=$(e2e_pane '#{pane_pid}')
    pgrep -x -P "$pane" kelp || echo "$pane"
}
e2e_expect_terminal_restored() {
    e2e_expect_eq "alternate screen" 0 "$(e2e_pane '#{alternate_on}')"
    e2e_expect_eq "cursor visible" 1 "$(e2e_pane '#{cursor_flag}')"
    e2e_expect_eq "keypad cursor mode" 0 "$(e2e_pane '#{keypad_cursor_flag}')"
    e2e_keys C-l
    e2e_type "stty -a | tr ' ' '\n' | grep -xE -- '-?(icanon|echo|isig|icrnl|opost)' | tr '\n' ' '; echo"
    e2e_keys Enter
    e2e_wait_text "icrnl opost isig icanon echo"
}

# The recording keying line (line_recorder.cpp, built beside kelp): e2e_start_recorded starts
# kelp with COM1 on a plain file whose line changes go to $LINE_LOG, one
# "<microseconds> <DTR> <RTS>" per change.
e2e_start_recorded() {
    local recorder
    recorder=$(dirname "$KELP")/tests/e2e/e2e_line_recorder.so
    [ -f "$recorder" ] || { echo "SKIP: no line recorder at $recorder"; exit 77; }
    LINE_LOG=$SCRATCH/line.txt
    : >"$SCRATCH/com1"
    : >"$LINE_LOG"
    e2e_start "$SCRATCH" "env LD_PRELOAD=$recorder ASAN_OPTIONS=verify_asan_link_order=0 \
        KELP_COM1=$SCRATCH/com1 KELP_LINE_DEVICE=$SCRATCH/com1 KELP_LINE_LOG=$LINE_LOG $KELP"
}
# Whether the recorded key is up again after at least N key-downs; with a second argument,
# whether PTT has dropped too.
_e2e_line_up_after() {
    awk -v n="$1" -v idle="${2:-}" '$2 == 1 && last != 1 { downs++ } { last = $2; ptt = $3 }
        END { exit !(downs >= n && last == 0 && (idle == "" || ptt == 0)) }' "$LINE_LOG"
}

# On the Station screen of a later start: Ctrl+J takes the previous setup over, a NEW PERIOD
# question is answered N, and the main screen is waited for.
e2e_take_previous_setup() {
    e2e_wait_text "CTRL+ENTER for previous setup"
    e2e_step C-j
    e2e_wait_row 1 "Alt+H = HELP"
    e2e_settle
    if _e2e_row_has 22 "NEW PERIOD"; then e2e_step n; fi
    e2e_wait_for "the main screen" _e2e_on_main_screen
}

# Alt+Q and Y on the main screen, then waits for the program to end.
e2e_quit() {
    e2e_keys M-q
    e2e_wait_row 22 "quit"
    e2e_type y
    e2e_wait_exit
}

# A loopback TCP or UDP port no program listens on, for a peer the test starts itself.
e2e_free_port() {
    local port
    for _ in $(seq 50); do
        port=$((20000 + RANDOM % 20000))
        ss -ltnu 2>/dev/null | grep -q ":$port " || { echo "$port"; return; }
    done
    e2e_fail "no free port"
}

# A first start of UA3DX, quit at once; then KELP.ini set to CW on COM1, with a Points.lst so
# that the previous-setup shortcut asks nothing.
e2e_prepare_cw_on_com1() {
    e2e_start
    e2e_setup_first_start UA3DX
    e2e_quit
    sed -i '2s/^\(.\)./\11/; 2s/^\(...\)./\11/' "$SCRATCH/KELP.ini"
    for i in 1 2 3 4 5 6 7; do printf '%d 2 3 4 5 6 7\r\n' $i; done >"$SCRATCH/Points.lst"
}

# The scripted cluster node (cluster_node.py) in the background on a free loopback port:
# NODE_DIR holds its port file, FEED the lines it is to send, RECORD every line it was sent;
# NODEPID is its pid, for the caller to stop.
e2e_start_cluster_node() {
    NODE_DIR=$SCRATCH/node
    mkdir -p "$NODE_DIR"
    FEED=$NODE_DIR/feed
    RECORD=$NODE_DIR/record
    : >"$FEED"
    python3 "$(dirname "${BASH_SOURCE[0]}")/cluster_node.py" "$NODE_DIR/port" "$FEED" "$RECORD" 110 &
    NODEPID=$!
}

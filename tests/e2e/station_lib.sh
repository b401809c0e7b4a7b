# The station's engine for tests: one or three servers (`kelp station-server`, which becomes the
# Debian nats-server) on free 127.0.0.1 ports, each with a store in a temporary folder. Every
# wait is bounded and everything started is stopped at exit. The state lives in files under
# STATION_DIR, so another process (station_ctl.sh, a test program) can work the same servers.
#   source station_lib.sh; station_init KELP; station_start 3; station_urls
# Servers are numbered 1..n.

STATION_TIMEOUT=${STATION_TIMEOUT:-60}  # seconds a server may take to be ready (a cluster on a loaded machine)

# KELP: the built program. Makes STATION_DIR unless it is set (then the state there is used).
station_init() {
    STATION_KELP=$(realpath "$1")
    command -v nats-server >/dev/null || { echo "SKIP: nats-server is not installed"; exit 77; }
    if [ -z "${STATION_DIR:-}" ]; then
        STATION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelp-station.XXXXXX")
        STATION_OWNED=1
        trap 'station_cleanup; declare -F e2e_cleanup >/dev/null && e2e_cleanup' EXIT
    fi
}

# A port below the system's range for outgoing connections (32768 up), so that no client socket
# takes it between the choice and the server's bind, and claimed with a lock folder shared by
# every test on the machine, so that two tests starting at once never choose the same one. A
# lock whose owner's folder is gone is taken over.
STATION_PORT_LOCKS=${STATION_PORT_LOCKS:-${TMPDIR:-/tmp}/kelp-station-ports}
station_free_port() {
    local port n lock owner
    mkdir -p "$STATION_PORT_LOCKS"
    for ((n = 0; n < 400; n++)); do
        port=$((20000 + RANDOM % 12000))
        ss -ltn 2>/dev/null | grep -q ":$port " && continue
        lock="$STATION_PORT_LOCKS/$port"
        if ! mkdir "$lock" 2>/dev/null; then
            owner=$(cat "$lock/owner" 2>/dev/null)
            [ -n "$owner" ] && [ ! -d "$owner" ] || continue
            rm -rf "$lock"
            mkdir "$lock" 2>/dev/null || continue
        fi
        echo "$STATION_DIR" >"$lock/owner"
        echo "$port"
        return
    done
    echo "station: no free port" >&2
    return 1
}

# Starts N servers (1 or 3, a cluster) with one token, and waits until they are ready.
station_start() {
    local count=$1 i routes=""
    echo "$count" >"$STATION_DIR/count"
    for ((i = 1; i <= count; i++)); do
        mkdir -p "$STATION_DIR/s$i"
        { station_free_port; station_free_port; } >"$STATION_DIR/s$i/ports" || return 1
        [ "$count" -gt 1 ] && routes+="${routes:+,}127.0.0.1:$(sed -n 2p "$STATION_DIR/s$i/ports")"
    done
    echo "$routes" >"$STATION_DIR/routes"
    (cd "$STATION_DIR/s1" && "$STATION_KELP" station-server --write-only --token-file token \
        --config server.conf --store store >/dev/null) || return 1
    for ((i = 2; i <= count; i++)); do cp -p "$STATION_DIR/s1/token" "$STATION_DIR/s$i/token"; done
    for ((i = 1; i <= count; i++)); do station_run "$i" || return 1; done
    for ((i = 1; i <= count; i++)); do station_wait_ready "$i" || return 1; done
}

# (Re)starts server I on its ports and store, in the background.
station_run() {
    local dir="$STATION_DIR/s$1" args=()
    args=(--listen "127.0.0.1:$(sed -n 1p "$dir/ports")" --name "s$1" --token-file token
          --config server.conf --store store)
    local routes
    routes=$(cat "$STATION_DIR/routes")
    [ -n "$routes" ] && args+=(--cluster "127.0.0.1:$(sed -n 2p "$dir/ports")" --routes "$routes")
    : >"$dir/log"
    (cd "$dir" && exec "$STATION_KELP" station-server "${args[@]}" >>log 2>&1) &
    local pid=$!
    echo "$pid" >"$dir/pid"
    # Started for another process (station_ctl.sh): the server does not outlive it.
    if [ -n "${STATION_OWNER:-}" ]; then
        (while kill -0 "$STATION_OWNER" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do
             sleep 0.5
         done
         kill -CONT "$pid" 2>/dev/null
         kill -KILL "$pid" 2>/dev/null) >/dev/null 2>&1 &
    fi
}

# Waits until server I accepts clients (and, in a cluster, knows the JetStream leader).
station_wait_ready() {
    local dir="$STATION_DIR/s$1" n
    for ((n = 0; n < STATION_TIMEOUT * 10; n++)); do
        if grep -q "Server is ready" "$dir/log" 2>/dev/null; then
            [ -z "$(cat "$STATION_DIR/routes")" ] && return 0
            grep -q "metadata leader" "$dir/log" && return 0
        fi
        station_alive "$1" || { echo "station: server $1 ended"; cat "$dir/log"; return 1; }
        sleep 0.1
    done
    echo "station: server $1 not ready in ${STATION_TIMEOUT}s"
    return 1
}

station_pid() { cat "$STATION_DIR/s$1/pid" 2>/dev/null; }
station_alive() {
    local pid
    pid=$(station_pid "$1")
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

# The client URL of server I; all of them, comma separated, for Options.ini's servers.
station_url() { echo "nats://127.0.0.1:$(sed -n 1p "$STATION_DIR/s$1/ports")"; }
station_urls() {
    local i out="" count
    count=$(cat "$STATION_DIR/count")
    for ((i = 1; i <= count; i++)); do out+="${out:+,}$(station_url "$i")"; done
    echo "$out"
}
station_token() { cat "$STATION_DIR/s1/token"; }

# Sends SIGNAL to server I and, for an ending signal, waits (bounded) until it is gone.
station_signal() {
    local pid n
    pid=$(station_pid "$2") || return 0
    [ -n "$pid" ] || return 0
    kill "-$1" "$pid" 2>/dev/null || return 0
    case $1 in STOP | CONT) return 0 ;; esac
    for ((n = 0; n < 100; n++)); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null
    sleep 0.1
}
station_stop() { station_signal TERM "$1"; }
station_kill() { station_signal KILL "$1"; }
station_pause() { station_signal STOP "$1"; }
station_resume() { station_signal CONT "$1"; }
station_restart() {
    station_stop "$1"
    station_run "$1" && station_wait_ready "$1"
}

# Stops every server (a stopped one is woken first, so that it can end).
station_cleanup() {
    local dir i
    [ -n "${STATION_DIR:-}" ] && [ -d "$STATION_DIR" ] || return 0
    for dir in "$STATION_DIR"/s*; do
        [ -d "$dir" ] || continue
        i=${dir##*/s}
        station_resume "$i"
        station_kill "$i"
    done
    local port
    for port in $(cat "$STATION_DIR"/s*/ports 2>/dev/null); do
        rm -rf "${STATION_PORT_LOCKS:?}/$port"
    done
    [ -n "${STATION_OWNED:-}" ] && rm -rf "$STATION_DIR"
    return 0
}

# The positions of a test station: `positions` lists their numbers; each runs in a tmux server
# of its own (`_at N` points the e2e helpers at it) in a folder of its own (`_folder N`) whose
# Options.ini has a [station] section for these servers (station_make_positions).
_at() { T=(tmux -L "kelp-e2e-$$-p$1" -f /dev/null); }
_folder() { echo "$SCRATCH/p$1"; }
station_make_positions() {
    local n
    for n in "${positions[@]}"; do
        mkdir -p "$(_folder "$n")"
        printf '[station]\nservers = %s\nposition = %s\ntoken = %s\n' \
            "$(station_urls)" "$n" "$(station_token)" >"$(_folder "$n")/Options.ini"
    done
}
station_stop_positions() {
    local n
    for n in "${positions[@]}"; do tmux -L "kelp-e2e-$$-p$n" kill-server 2>/dev/null; done
}
# A QSO logged at a position with Ctrl+J: POSITION CALL SERIAL (the serial behind the zone digit
# that Space fills in); waits until the call stands in the last QSOs.
_log() {
    _at "$1"
    e2e_type "$2"
    e2e_step Space
    e2e_type "$3"
    e2e_step C-j
    e2e_wait_for "$2 in the last QSOs at position $1" _e2e_has_text "$2"
}
# The band table's total row of a position: QSOs and the four point totals.
_totals() { _at "$1"; e2e_row 11 | cut -c30-56; }
_sum_is() { e2e_row 11 | grep -qE "Sum +$1 "; }
# Every position shows COUNT QSOs in the band table's sum, and the first position's totals.
_all_show() {
    local n t1
    for n in "${positions[@]}"; do
        _at "$n"
        E2E_TIMEOUT=${E2E_TIMEOUT_ALL:-60} e2e_wait_for "$1 QSOs at position $n" _sum_is "$1"
    done
    t1=$(_totals "${positions[0]}")
    for n in "${positions[@]:1}"; do
        e2e_expect_eq "position $n's totals" "$t1" "$(_totals "$n")"
    done
}
# Starts every position's kelp in its tmux (the command `station_command[N]` when that is set,
# e.g. to run it in a network namespace), walks the first start's setup as UA3DX, and waits
# until every position shows all of them connected.
station_start_positions() {
    local n
    for n in "${positions[@]}"; do
        _at "$n"
        e2e_start "$(_folder "$n")" "${station_command[n]:-$KELP}"
        e2e_setup_first_start UA3DX
    done
    for n in "${positions[@]}"; do
        _at "$n"
        E2E_TIMEOUT=30 e2e_wait_row 1 "NET ${#positions[@]}/${#positions[@]}"
    done
}
# _dupe_at POSITION CALL: whether the position's entry line says DUPE for CALL being typed
# (the entry is cleared after).
_dupe_at() {
    local dupe=1
    _at "$1"
    e2e_type "$2"
    e2e_wait_row 21 "$2"
    e2e_settle
    _e2e_row_has 21 "DUPE" && dupe=0
    e2e_keys C-w
    e2e_settle
    return $dupe
}

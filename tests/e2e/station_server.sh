#!/usr/bin/env bash
# `kelp station-server`: the token is made once with mode 0600 and never printed unless asked,
# the configuration beside it is private too and valid for nats-server, a token file left
# readable by others is made private again, and a wrong command line is refused.
set -u
KELP=$(realpath "$1")
command -v nats-server >/dev/null || { echo "SKIP: nats-server is not installed"; exit 77; }
DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelp-station-server.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$KELP" station-server --listen 127.0.0.1:4999 --name pc1 --write-only) || fail "write-only: $out"
token=$(cat station.token)
[ ${#token} -ge 32 ] || fail "a short token: ${#token} characters"
[ "$(stat -c %a station.token)" = 600 ] || fail "token mode $(stat -c %a station.token)"
[ "$(stat -c %a station-server.conf)" = 600 ] || fail "config mode $(stat -c %a station-server.conf)"
[ "$(stat -c %a station-store)" = 700 ] || fail "store mode $(stat -c %a station-store)"
case $out in *"$token"*) fail "the token was printed: $out" ;; esac
grep -q "token: \"$token\"" station-server.conf || fail "the configuration lacks the token"
nats-server -t -c station-server.conf >/dev/null 2>&1 || fail "nats-server refuses the configuration"
[ "$("$KELP" station-server --show-token)" = "$token" ] || fail "--show-token"

# Written again: the same token; made private again when it was not.
chmod 644 station.token
"$KELP" station-server --listen 127.0.0.1:4999 --name pc1 --write-only \
    --cluster 127.0.0.1:6999 --routes 127.0.0.1:6999,127.0.0.1:7000,127.0.0.1:7001 >/dev/null ||
    fail "cluster write-only"
[ "$(cat station.token)" = "$token" ] || fail "the token changed"
[ "$(stat -c %a station.token)" = 600 ] || fail "the token stayed readable by others"
nats-server -t -c station-server.conf >/dev/null 2>&1 || fail "nats-server refuses the cluster configuration"

echo "not a token" >bad.token
"$KELP" station-server --token-file bad.token --write-only >/dev/null 2>err && fail "a bad token file was taken"
grep -q "bad.token holds no station token" err || fail "bad token: $(cat err)"
"$KELP" station-server --store 'a"b' >/dev/null 2>err
[ $? -eq 2 ] || fail "a quote in the store was taken"
echo "PASS"

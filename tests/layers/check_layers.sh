#!/usr/bin/env bash
# scripts/check-layers on the tree as it is (it passes), and on copies with one planted use
# against the layers each: it fails and names the file and line.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-layers"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A fresh copy of the sources and the build file.
copy() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    cp -r "$root/src" "$root/CMakeLists.txt" "$scratch/tree/"
}

# Runs the check on the copy: it must fail with a line holding every given text.
expect_failure() {
    local what=$1
    shift
    local out
    if out=$("$check" "$scratch/tree" 2>&1); then
        fail "$what: passed"
        return
    fi
    local line
    line=$(printf '%s\n' "$out" | grep -F -- "$1" || true)
    for text in "$@"; do
        if ! printf '%s\n' "$line" | grep -qF -- "$text"; then
            fail "$what: no line with '$text' in: $out"
            return
        fi
    done
}

# Inserts a line after line 1 of a file of the copy (so the planted line is line 2).
plant() {
    sed -i "1a $2" "$scratch/tree/$1"
}

out=$("$check" "$root" 2>&1) || fail "the tree itself: $out"

copy
plant src/rules/bands.cpp '#include "ui/program.h"'
expect_failure "upward include" "src/rules/bands.cpp:2:" "'rules' may not use 'ui'"

copy
plant src/scoring/displays.cpp '#include "keyer/morse.h"'
expect_failure "include of a higher subsystem" "src/scoring/displays.cpp:2:" "'scoring' may not use 'keyer'"

copy
plant src/keyer/morse.cpp '#include "platform/linux/keying_port.h"'
expect_failure "sideways include" "src/keyer/morse.cpp:2:" "'keyer' may not use 'platform/linux'"

copy
mkdir -p "$scratch/tree/src/export"
printf '#include "keyer/morse.h"\n' >"$scratch/tree/src/export/cabrillo.cpp"
expect_failure "side layer above its list" "src/export/cabrillo.cpp:1:" "'export' may not use 'keyer'"

copy
printf 'target_link_libraries(kelp_rules PUBLIC kelp_ui)\n' >>"$scratch/tree/CMakeLists.txt"
expect_failure "upward link" "CMakeLists.txt:$(wc -l <"$scratch/tree/CMakeLists.txt"):" \
    "kelp_rules links kelp_ui"

copy
mkdir -p "$scratch/tree/src/extra"
printf 'int x;\n' >"$scratch/tree/src/extra/x.cpp"
expect_failure "undeclared folder" "src/extra/x.cpp" "not a layer"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check-layers: passes on the tree, fails on each planted use"

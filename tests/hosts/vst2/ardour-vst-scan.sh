#!/bin/sh
# Runs Ardour's VST 2 scanner on one product library: a pass prints "Found Plugin:" and no
# "[ERROR]" (the scanner's exit code is 0 either way); each further argument is an attribute the
# scanner's cache entry must hold (n_inputs="4" for a side chain on inputs 3 and 4). Exit 77
# (skipped) without Ardour.
#   ardour-vst-scan.sh <library.so> [attribute...]
set -u
scanner=/usr/lib/ardour7/ardour-vst-scanner
if [ ! -x "$scanner" ]; then
    echo "ardour is not installed: skipped"
    exit 77
fi
library=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
output=$(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$library" 2>&1)
echo "$output"
echo "$output" | grep -q "Found Plugin:" || { echo "the VST 2 scanner found no plug-in"; exit 1; }
if echo "$output" | grep -q "\[ERROR\]"; then
    echo "the VST 2 scanner reported an error"
    exit 1
fi
shift
for attribute in "$@"; do
    if ! cat "$home"/.cache/ardour7/vst/*.v2i 2> /dev/null | grep -qF "$attribute"; then
        echo "the scanner's cache entry lacks $attribute"
        exit 1
    fi
done
exit 0

#!/bin/sh
# Runs Ardour's VST 3 scanner on one bundle: a pass prints "Found Plugin:" and no
# "[ERROR]" (the scanner's exit code is 0 either way); each further argument is an attribute the
# scanner's cache entry must hold (n_aux_inputs="2" for a side-chain bus). Exit 77 (skipped)
# without Ardour.
#   ardour-vst3-scan.sh <bundle.vst3> [attribute...]
set -u
scanner=/usr/lib/ardour7/ardour-vst3-scanner
if [ ! -x "$scanner" ]; then
    echo "ardour is not installed: skipped"
    exit 77
fi
bundle=$(cd "$1" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
output=$(HOME="$home" XDG_CACHE_HOME="$home/.cache" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$bundle" 2>&1)
echo "$output"
echo "$output" | grep -q "Found Plugin:" || { echo "the scanner found no plug-in"; exit 1; }
if echo "$output" | grep -q "\[ERROR\]"; then
    echo "the scanner reported an error"
    exit 1
fi
shift
for attribute in "$@"; do
    if ! cat "$home"/.cache/ardour7/vst/*.v3i 2> /dev/null | grep -qF "$attribute"; then
        echo "the scanner's cache entry lacks $attribute"
        exit 1
    fi
done
exit 0

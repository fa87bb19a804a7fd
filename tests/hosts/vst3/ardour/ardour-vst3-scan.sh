#!/bin/sh
# Runs Ardour's VST 3 scanner on one bundle: a pass prints "Found Plugin:" and no
# "[ERROR]" (the scanner's exit code is 0 either way). Exit 77 (skipped) without Ardour.
#   ardour-vst3-scan.sh <bundle.vst3>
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
exit 0

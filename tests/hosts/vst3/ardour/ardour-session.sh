#!/bin/sh
# Loads a VST 3 bundle into a headless Ardour session, sets a parameter, saves, and
# reloads the session in a second process to find the same value.
#   ardour-session.sh <bundle.vst3> <plug-in name> <parameter name> <value>
# Exit 77 (skipped) when Ardour is not installed.
set -u
bundle=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst3-scanner
if [ ! -x "$scanner" ] || ! command -v ardour7-lua > /dev/null; then
    echo "ardour is not installed: skipped"
    exit 77
fi
. "$here/ardour-home.sh"
export TARSIS_ARDOUR_SCRIPTS="$here"
export VST3_PATH="$(dirname "$bundle")"
# ardour7-lua sees only plug-ins the scanner has cached.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$bundle" || exit 1
for mode in save check; do
    output=$(timeout 120 ardour7-lua "$here/session-round-trip.lua" "$mode" "$home/session" "$2" "$3" "$4" 2>&1)
    echo "$output"
    echo "$output" | grep -q "^TARSIS-SESSION-OK" || { echo "ardour session $mode failed"; exit 1; }
done
exit 0

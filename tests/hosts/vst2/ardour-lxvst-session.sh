#!/bin/sh
# Loads a product library as a VST 2 (LXVST) plug-in into a headless Ardour session, sets a
# parameter, saves, and reloads the session in a second process to find the same value.
#   ardour-lxvst-session.sh <library.so> <plug-in name> <parameter name> <normalised value>
# Exit 77 (skipped) when Ardour is not installed. The session script is the VST 3 host's.
set -u
library=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../vst3/ardour/session-round-trip.lua"
scanner=/usr/lib/ardour7/ardour-vst-scanner
if [ ! -x "$scanner" ] || ! command -v ardour7-lua > /dev/null; then
    echo "ardour is not installed: skipped"
    exit 77
fi
. "$here/../vst3/ardour/ardour-home.sh"
export TARSIS_ARDOUR_SCRIPTS="$here/../vst3/ardour"
# Only this library's folder, and no VST 3 bundle of the same name.
export LXVST_PATH="$(dirname "$library")" VST3_PATH="$home/no-vst3"
# ardour7-lua sees only plug-ins the scanner has cached.
output=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$library" 2>&1)
echo "$output"
echo "$output" | grep -q "Found Plugin:" || { echo "the VST 2 scanner found no plug-in"; exit 1; }
for mode in save check; do
    output=$(timeout 120 ardour7-lua "$script" "$mode" "$home/session" "$2" "$3" "$4" LXVST 2>&1)
    echo "$output"
    echo "$output" | grep -q "^TARSIS-SESSION-OK" || { echo "ardour LXVST session $mode failed"; exit 1; }
done
exit 0

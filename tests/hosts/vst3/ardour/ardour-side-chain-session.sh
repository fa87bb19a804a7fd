#!/bin/sh
# Gives a plug-in a side chain in a headless Ardour session, keys it, saves, and reloads the session
# in a second process to find the side chain still connected (session-side-chain.lua).
#   ardour-side-chain-session.sh <bundle.vst3 | library.so> <plug-in name> <VST3|LXVST> [<key parameter> <on value> [<parameter> <value>]...]
# Exit 77 (skipped) when Ardour is not installed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
kind=$3
if [ "$kind" = LXVST ]; then
    scanner=/usr/lib/ardour7/ardour-vst-scanner
    target=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
    scanner=/usr/lib/ardour7/ardour-vst3-scanner
    target=$(cd "$1" && pwd)
fi
if [ ! -x "$scanner" ] || ! command -v ardour7-lua > /dev/null; then
    echo "ardour is not installed: skipped"
    exit 77
fi
. "$here/ardour-home.sh"
export TARSIS_ARDOUR_SCRIPTS="$here"
if [ "$kind" = LXVST ]; then
    # Only this library's folder, and no VST 3 bundle of the same name.
    export LXVST_PATH="$(dirname "$target")" VST3_PATH="$home/no-vst3"
else
    export VST3_PATH="$(dirname "$target")"
fi
# ardour7-lua sees only plug-ins the scanner has cached.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$target" > /dev/null 2>&1 || exit 1
name=$2
shift 3
for mode in save check; do
    if [ "$mode" = check ] && [ $# -ge 2 ]; then
        set -- "$1" "$2"   # the check keys with the saved setting
    fi
    output=$(timeout 120 ardour7-lua "$here/session-side-chain.lua" "$mode" "$home/session" "$name" "$kind" "$@" 2>&1)
    echo "$output" | grep -v "^$"
    echo "$output" | grep -q "^TARSIS-SIDECHAIN-OK" || { echo "ardour side-chain session $mode failed"; exit 1; }
done
exit 0

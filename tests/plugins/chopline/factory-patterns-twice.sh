#!/bin/sh
# Runs the Chopline's pattern tool twice, each time in a fresh home folder, and compares the trees.
# Usage: factory-patterns-twice.sh <pattern tool> <scratch folder>
set -eu
tool=$1
scratch=$2
rm -rf "$scratch"
for run in one two; do
    home="$scratch/home-$run"
    mkdir -p "$home"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_DESKTOP_DIR="$home/Desktop" "$tool" "$scratch/$run"
done
count=$(find "$scratch/one/presets" -name '*.qzPreset' | wc -l)
if [ "$count" -ne 136 ]; then
    echo "expected 136 pattern files, found $count" >&2
    exit 1
fi
diff -r "$scratch/one" "$scratch/two"

#!/bin/sh
# Runs the Platterine's loop tool twice and compares the two folder trees byte for byte.
# Usage: loops-twice.sh <loop tool> <scratch folder>
set -eu
tool=$1
scratch=$2
rm -rf "$scratch"
for run in one two; do
    "$tool" "$scratch/$run/first" "$scratch/$run/second"
done
count=$(find "$scratch/one" -name '*.wav' | wc -l)
if [ "$count" -ne 12 ]; then
    echo "expected 12 loops, found $count" >&2
    exit 1
fi
diff -r "$scratch/one" "$scratch/two"

#!/bin/sh
# Archive seeds: the packer's test folder packed both ways, behind the even first byte.
# Usage: archives.sh <packer> <fixture folder> <folder>
set -e
for mode in raw packed; do
  "$1" --mode $mode "$2" "$3/$mode.res"
  { printf '\000'; cat "$3/$mode.res"; } > "$3/$mode"
  rm "$3/$mode.res"
done

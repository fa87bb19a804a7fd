#!/bin/sh
# Installs a bundle as scripts/build-bundles does and checks what lands in ~/.vst3 and ~/.vst:
# no debug information, a debug link to the file kept apart, far smaller than the built library,
# the same library in both folders, and still a plug-in a host loads and renders through.
#   install-bundles-test.sh <source folder> <bundle.vst3> <render tool> <work folder>
set -eu
top=$1
bundle=$2
render=$3
work=$4
rm -rf "$work"
mkdir -p "$work/bundles" "$work/home"
cp -r "$bundle" "$work/bundles/"
name=$(basename "$bundle" .vst3)
"$top/scripts/install-bundles" "$work/bundles" "$work/debug" "$work/home"

built="$bundle/Contents/x86_64-linux/$name.so"
installed="$work/home/.vst3/$name.vst3/Contents/x86_64-linux/$name.so"
fail() { echo "FAILED: $*"; exit 1; }
[ -f "$installed" ] || fail "no $installed"
cmp -s "$installed" "$work/home/.vst/$name.so" || fail "the VST 2 copy differs"
readelf -S --wide "$installed" | grep -q '\.debug_info' && fail "the installed library carries debug information"
readelf --string-dump=.gnu_debuglink "$installed" | grep -q "$name.so.debug" || fail "no debug link"
readelf -S --wide "$work/debug/$name.so.debug" | grep -q '\.debug_info' || fail "the kept file has no debug information"
size_built=$(stat -c %s "$built")
size_installed=$(stat -c %s "$installed")
[ $((size_installed * 3)) -lt "$size_built" ] || fail "installed $size_installed bytes of $size_built"
"$render" "$work/home/.vst3/$name.vst3" sine:440:0.1 "$work/render.wav" > /dev/null || fail "the installed bundle does not render"
echo "installed $size_installed bytes of $size_built, debug information in $work/debug"

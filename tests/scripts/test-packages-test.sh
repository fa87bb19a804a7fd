#!/bin/sh
# The README's test command (scripts/run-tests) installs scripts/install-packages --tests: every
# program a test skips without must come from one of those packages.
#   test-packages-test.sh <source folder>
# Exit 77 (skipped) where the programs are not installed, so their packages cannot be looked up.
set -u
top=$1
listed=$("$top/scripts/install-packages" --tests --list) || exit 1
grep -q 'install-packages" --tests' "$top/scripts/run-tests" || { echo "run-tests installs no test packages"; exit 1; }
status=0
for program in /usr/lib/ardour7/ardour-vst3-scanner /usr/lib/ardour7/ardour-vst-scanner ardour7-lua \
    xvfb-run xauth xdotool; do
  path=$(command -v "$program") || { echo "$program is not installed: skipped"; exit 77; }
  package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$package" ] || package=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
  if [ -z "$package" ]; then
    echo "no package owns $path: skipped"
    exit 77
  fi
  if ! echo "$listed" | grep -qx "$package"; then
    echo "$program comes with $package, which the test command does not install"
    status=1
  fi
done
exit $status

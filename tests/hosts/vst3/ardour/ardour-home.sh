# Sourced by the Ardour session scripts: a temporary home for one run (removed on exit) with the
# dummy audio backend shown, so ardour7-lua can start a session without a sound card.
# At most three sessions run at once across the whole machine (several build trees, several test
# runs): each takes one of three slot locks, waiting for one to come free. Every session has a home of
# its own, so sessions running side by side share nothing else.
slot_dir="${TMPDIR:-/tmp}"
while :; do
    for slot in 0 1 2; do
        exec 8>"$slot_dir/tarsis-ardour-session-$slot.lock"
        if flock -n 8; then
            break 2
        fi
    done
    sleep 0.2
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
# The dummy backend is hidden unless the configuration shows it.
mkdir -p "$XDG_CONFIG_HOME/ardour7"
cat > "$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
XML

# Sourced by the Ardour session scripts: a temporary home for one run (removed on exit) with the
# dummy audio backend shown, so ardour7-lua can start a session without a sound card.
# Sessions take turns across the whole machine, not only within one test run: two dummy-backend
# sessions starting together (from two build trees, say) can fail each other.
exec 8>"${TMPDIR:-/tmp}/tarsis-ardour-session.lock"
flock 8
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

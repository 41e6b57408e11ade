#!/usr/bin/env bash
# The workbench's analysis window in the real program, by keyboard alone: a design typed into
# the form and calculated with Enter, Enclosure > Box Calculations opened with its keys, the
# window read over the accessibility bus, Esc closing it, then File > Exit.
#   analysis_smoke.sh path/to/dovrek
set -euo pipefail

fail() {
  echo "analysis smoke: $*" >&2
  exit 1
}

exe=$(realpath "$1")
[ -x "$exe" ] || fail "no program at $1"

if [ -z "${DOVREK_SMOKE_DISPLAY:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "analysis smoke: skipped, no dbus-run-session"; exit 0; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "analysis smoke: skipped, no python3-pyatspi"; exit 0; }
  config=$(mktemp -d)
  trap 'rm -rf "$config"' EXIT
  env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME XDG_CONFIG_HOME="$config" DOVREK_WORKBENCH=1 \
    DOVREK_SMOKE_DISPLAY=1 xvfb-run -a -s "-screen 0 1366x768x24 -noreset" \
    dbus-run-session -- bash "$0" "$exe"
  exit 0
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$exe" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
frame=$(timeout 30 xdotool search --sync --name 'Dovrek Windows Application' | head -n 1) ||
  true
[ -n "$frame" ] || fail "the frame never mapped"

# The attract screen is up first (the workbench captions the frame with the design's name
# too); Return closes it and leaves the focus in Vas. There is no
# window manager here to give windows the focus, so the keys say where they go.
attract=
for _ in $(seq 50); do
  attract=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$frame" | head -n 1) ||
    true
  [ -z "$attract" ] || break
  sleep 0.2
done
[ -n "$attract" ] || fail "no attract screen came up"
xdotool windowfocus --sync "$attract" key Return
sleep 0.5
xdotool windowfocus --sync "$frame"
xdotool type --delay 20 2.26
for text in 30 0.46 0.40 0.707 1; do
  xdotool key Tab
  xdotool type --delay 20 "$text"
done
xdotool key Return
sleep 0.5
xdotool key --clearmodifiers alt+e
sleep 0.3
xdotool key b
analysis=$(timeout 20 xdotool search --sync --onlyvisible --name '^Analysis: ' | head -n 1) || true
[ -n "$analysis" ] || fail "Box Calculations opened no analysis window"

timeout 60 /usr/bin/python3 "$(dirname "$(realpath "$0")")/analysis_atspi.py" "$(basename "$exe")" ||
  fail "a screen reader does not hear the analysis window"
echo "analysis smoke: the accessibility bus reads the settings, the chart and the table"

xdotool windowfocus --sync "$analysis" key Escape
for _ in $(seq 25); do
  xdotool search --onlyvisible --name '^Analysis: ' >/dev/null 2>&1 || break
  sleep 0.2
done
! xdotool search --onlyvisible --name '^Analysis: ' >/dev/null 2>&1 || fail "Esc left the window up"

xdotool windowfocus --sync "$frame" key --clearmodifiers alt+f
xdotool key x
# The calculated design is unsaved: Discard it (alt+d) when the question comes.
for _ in $(seq 25); do
  kill -0 "$pid" 2>/dev/null || break
  ask=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$frame" | head -n 1) || true
  if [ -n "$ask" ]; then
    xdotool windowfocus --sync "$ask" key --clearmodifiers alt+d
    break
  fi
  sleep 0.2
done
set +e
timeout 20 tail --pid="$pid" -f /dev/null
wait "$pid"
code=$?
set -e
trap - EXIT
[ "$code" -eq 0 ] || fail "the program exited with $code"
echo "analysis smoke: closed by Esc, exit code 0"

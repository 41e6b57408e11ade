#!/usr/bin/env bash
# Makes the AppStream screenshot: starts the program on an X server of its own, works out the
# README's vented example in the design form and saves the frame, 1024 x 768, as
# desktop/screenshots/design-form.png. Run after a build; commit the result.
#   desktop/screenshot.sh [path/to/dovrek]     (default build/dev/bin/dovrek)
# Needs xvfb-run, xdotool and ImageMagick's import.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../build/dev/bin/dovrek}")
out=$here/screenshots/design-form.png

if [ -z "${DOVREK_SHOT_DISPLAY:-}" ]; then
  config=$(mktemp -d)
  trap 'rm -rf "$config"' EXIT
  env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR XDG_CONFIG_HOME="$config" \
    DOVREK_SHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    dbus-run-session -- bash "$0" "$exe"
  echo "screenshot: $out"
  exit 0
fi

# No window manager: the frame takes exactly the size asked for.

"$exe" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
frame=$(timeout 30 xdotool search --sync --name '^Dovrek Windows Application$' | head -n 1)
# The attract screen comes up first; Return closes it.
for _ in $(seq 50); do
  modal=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$frame" | head -n 1) || true
  [ -n "$modal" ] && break
  sleep 0.2
done
[ -n "$modal" ] && xdotool windowfocus --sync "$modal" key Return
sleep 1
xdotool windowsize --sync "$frame" 1024 768
xdotool windowmove --sync "$frame" 0 0
xdotool windowfocus --sync "$frame" key --clearmodifiers alt+e
xdotool key v
sleep 0.5
# Vas, Fs, Qes, Qts, then (past the greyed Qtc) vent diameter and count, then the speakers.
xdotool type --delay 20 "2.0"
for value in 30 0.40 0.35 3 1 1; do
  xdotool key Tab
  xdotool type --delay 20 "$value"
done
xdotool key Return
# The pointer out of the picture.
xdotool mousemove 1270 1010
sleep 1
import -window "$frame" "$out.tmp.png"
# No text chunks with dates, so the same picture gives the same bytes.
convert "$out.tmp.png" -strip "$out"
rm -f "$out.tmp.png"

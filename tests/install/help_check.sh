#!/usr/bin/env bash
# On an X server: starts dovrek, closes the attract screen, chooses Help > Index and waits
# for the help viewer's contents window. Ends the program it started.
#   help_check.sh path/to/dovrek
set -uo pipefail
"$1" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
frame=$(timeout 30 xdotool search --sync --name '^Dovrek Windows Application$' | head -n 1)
[ -n "$frame" ] || { echo "help_check: the frame never mapped" >&2; exit 1; }
for _ in $(seq 150); do
  help=$(xdotool search --onlyvisible --name '^Dovrek Help: Contents$' 2>/dev/null | head -n 1)
  [ -n "$help" ] && { echo "help_check: the help file opened"; exit 0; }
  modal=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$frame" | head -n 1)
  if [ -n "$modal" ]; then
    xdotool windowfocus --sync "$modal" key Return 2>/dev/null
  else
    xdotool windowfocus --sync "$frame" key --clearmodifiers alt+h 2>/dev/null
    xdotool key i 2>/dev/null
  fi
  sleep 0.2
done
echo "help_check: no help window came up" >&2
exit 1

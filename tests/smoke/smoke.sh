#!/usr/bin/env bash
# Starts the real program on an X server of its own with an empty configuration folder,
# waits for the frame to map and for the attract screen to come up over it as a modal
# window, reads a few controls over the accessibility bus where it can, dismisses with
# Return any modal window that is up, ends the program through File > Exit, and checks that
# it exited with 0 and, having nothing to keep, created no profile.
#   smoke.sh path/to/dovrek
set -euo pipefail

fail() {
  echo "smoke: $*" >&2
  exit 1
}

exe=$(realpath "$1")
[ -x "$exe" ] || fail "no program at $1"

if [ -z "${DOVREK_SMOKE_DISPLAY:-}" ]; then
  config=$(mktemp -d)
  trap 'rm -rf "$config"' EXIT
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
  # Without a session bus a Qt program would start a bus daemon that outlives it.
  if command -v dbus-run-session >/dev/null; then
    runner+=(dbus-run-session --)
  fi
  env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME XDG_CONFIG_HOME="$config" \
    DOVREK_SMOKE_DISPLAY=1 "${runner[@]}" bash "$0" "$exe"
  profile="$config/$(basename "$exe").ini"
  # No file was opened or saved and nothing set "PreviewPages": there is nothing to keep.
  [ ! -e "$profile" ] || fail "a profile was created: $(head -c 200 "$profile")"
  echo "smoke: exit code 0, no profile created"
  exit 0
fi

# On the X server from here on. Qt speaks to the accessibility bus only when asked to.
reader=
if command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  reader=$(dirname "$(realpath "$0")")/atspi_read.py
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
"$exe" &
pid=$!
frame=$(timeout 30 xdotool search --sync --name '^Dovrek Windows Application$' | head -n 1) ||
  true
[ -n "$frame" ] || { kill "$pid" 2>/dev/null; fail "the frame never mapped"; }

# The attract screen: a window of ours other than the frame, mapped as a modal one.
attract=
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$frame" ] || continue
    if xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL; then
      attract=$w
      break 2
    fi
  done
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$attract" ] || { kill "$pid" 2>/dev/null; fail "no attract screen came up at start"; }

if [ -n "$reader" ]; then
  timeout 60 /usr/bin/python3 "$reader" "$(basename "$exe")" ||
    { kill "$pid" 2>/dev/null; fail "a screen reader does not hear what it should"; }
  echo "smoke: the accessibility bus reads the form and the attract screen"
else
  echo "smoke: no accessibility bus check (needs dbus-run-session and python3-pyatspi)"
fi

deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || { kill "$pid"; fail "the program did not end"; }
  modal=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$frame" | head -n 1) ||
    true
  if [ -n "$modal" ]; then
    xdotool windowfocus --sync "$modal" key Return
  else
    xdotool windowfocus --sync "$frame" key --clearmodifiers alt+f
    xdotool key x
  fi
  # Give the program a moment to act on the keys before looking again.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
done

set +e
wait "$pid"
code=$?
set -e
[ "$code" -eq 0 ] || fail "the program exited with $code"

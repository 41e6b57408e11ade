#!/usr/bin/env bash
# Starts the real program on an X server of its own with an empty configuration folder,
# waits for the frame to map, dismisses with Return any modal window that is up (the
# attract screen at start), ends the program through File > Exit, and checks that it
# exited with 0 and wrote its profile.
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
  [ -f "$profile" ] || fail "no profile written at $profile"
  grep -qx '\[Recent File List\]' "$profile" || fail "profile lacks [Recent File List]"
  grep -qx '\[Settings\]' "$profile" || fail "profile lacks [Settings]"
  echo "smoke: exit code 0, profile written"
  exit 0
fi

# On the X server from here on.
"$exe" &
pid=$!
frame=$(timeout 30 xdotool search --sync --name '^Dovrek Windows Application$' | head -n 1) ||
  true
[ -n "$frame" ] || { kill "$pid" 2>/dev/null; fail "the frame never mapped"; }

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

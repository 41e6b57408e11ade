#!/usr/bin/env bash
# The program started where no window can be opened: one line on standard error naming the
# way to start it anyway, nothing on standard output, exit status 1 and no core dump.
#   no_display.sh path/to/dovrek
set -uo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# name | environment (after DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are cleared)
cases=(
  "no display named|"
  "display that does not answer|DISPLAY=:4711"
  "x11 platform asked for by name|QT_QPA_PLATFORM=xcb"
)
for c in "${cases[@]}"; do
  name=${c%%|*}
  vars=${c#*|}
  # shellcheck disable=SC2086 # vars is a list of assignments
  (cd "$tmp" && ulimit -c unlimited 2>/dev/null
   exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $vars XDG_CONFIG_HOME="$tmp" \
     "$exe" >"$tmp/out" 2>"$tmp/err")
  code=$?
  lines=$(wc -l <"$tmp/err")
  if [ "$code" -ne 1 ] || [ -s "$tmp/out" ] || [ "$lines" -ne 1 ] ||
     ! grep -q 'xvfb-run -a dovrek' "$tmp/err" || compgen -G "$tmp/core*" >/dev/null; then
    echo "no_display: $name: exit $code, stdout $(wc -c <"$tmp/out") bytes, stderr:" >&2
    cat "$tmp/err" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no_display: every case exits 1 with one line"
exit "$status"

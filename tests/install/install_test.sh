#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as a packager would: every
# file in its place, nothing executable that is not a program, the desktop entry and the
# AppStream metainfo clean under their validators (when installed), the installed
# dovrek-calc giving the worked example, and the installed dovrek finding its help file.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "install: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install: cmake --install failed" >&2; exit 1; }

id=io.github.dovrek.Dovrek
gui=0
[ -e "$prefix/bin/dovrek" ] && gui=1
expected=(
  bin/dovrek-calc
  share/man/man1/dovrek-calc.1
  share/bash-completion/completions/dovrek-calc
  share/doc/dovrek/LICENSE
)
if [ "$gui" -eq 1 ]; then
  expected+=(
    bin/dovrek
    share/dovrek/dovrek.hlp
    share/man/man1/dovrek.1
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
  )
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
  done
fi
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done

# Programs only are executable, and nothing is installed that the list does not name.
while IFS= read -r f; do
  case "$f" in
    bin/dovrek | bin/dovrek-calc) [ -x "$prefix/$f" ] || fail "$f is not executable" ;;
    *) [ ! -x "$prefix/$f" ] || fail "$f is executable" ;;
  esac
  printf '%s\n' "${expected[@]}" | grep -qxF "$f" || fail "unexpected file $f"
done < <(cd "$prefix" && find . -type f | sed 's|^\./||')

# Each PNG has the size of its folder: the width and height words of the IHDR chunk.
for png in "$prefix"/share/icons/hicolor/*x*/apps/"$id".png; do
  [ -f "$png" ] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "${w}x${h}" = "$size" ] || fail "$png is ${w}x${h}, not $size"
done

if [ "$gui" -eq 1 ]; then
  desktop=$prefix/share/applications/$id.desktop
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name icon $id"
  grep -qx "Exec=dovrek" "$desktop" || fail "the desktop entry does not start dovrek alone"
  grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo launchable"
  version=$("$prefix/bin/dovrek-calc" --version | sed 's/^dovrek-calc //')
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo has no release $version"
  # The screenshot it names is kept in the repository, at the size it gives.
  image=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/v[0-9.]*/\(.*\)</image>|\1 \2 \3|p' \
    "$prefix/share/metainfo/$id.metainfo.xml")
  read -r sw sh shot <<<"$image"
  if [ -f "$source/$shot" ]; then
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$source/$shot")
    [ "$w $h" = "$sw $sh" ] || fail "$shot is ${w}x${h}, the metainfo says ${sw}x${sh}"
  else
    fail "the metainfo's screenshot '$shot' is not in the repository"
  fi
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1)
    [ -z "$out" ] || fail "desktop-file-validate: $out"
  else
    echo "install: desktop-file-validate not found, entry not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" 2>&1)
    code=$?
    if [ "$code" -ne 0 ] || grep -q '^[EW]:' <<<"$out"; then
      fail "appstreamcli validate: $out"
    fi
  else
    echo "install: appstreamcli not found, metainfo not validated"
  fi
fi
for page in "$prefix"/share/man/man1/*.1; do
  grep -q '@PROJECT_VERSION@' "$page" && fail "$page carries no version"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  fi
done

# The installed command line gives the worked example.
got=$("$prefix/bin/dovrek-calc" vented --vas 2 --fs 30 --qes 0.4 --qts 0.35 --speakers 1 \
  --vent-diameter 3 --vents 1)
want='Box Volume: 1.62 cu. ft.
F3 Point: 33.92 Hz
Box Frequency: 32.02 Hz
Ripple: -0.59 dB
Vent Length: 9.27 in.
EBP: 75.00
- Flexible cabinet options'
[ "$got" = "$want" ] || fail "installed dovrek-calc printed: $got"

# The installed window program finds its help file in share/dovrek: Help > Index opens the
# contents, where a missing file would give "Failed to launch help.".
if [ "$gui" -eq 1 ]; then
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
    command -v dbus-run-session >/dev/null && runner+=(dbus-run-session --)
    env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME XDG_CONFIG_HOME="$prefix/config" \
      "${runner[@]}" bash "$(dirname "$0")/help_check.sh" "$prefix/bin/dovrek" ||
      fail "the installed dovrek did not open its help file"
  else
    echo "install: xvfb-run or xdotool not found, help file lookup not checked"
  fi
fi

[ "$failures" -eq 0 ] && echo "install: tree complete and clean under $prefix"
[ "$failures" -eq 0 ]

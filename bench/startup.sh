#!/usr/bin/env bash
# Start-up benchmark: starts the real program and the bare Qt program of the same shape on
# one Xvfb server, alternately, and reports for each the median time from launch until its
# first dialog (the attract screen; the bare program's modal dialog) is mapped, and the
# median peak resident memory at that moment, side by side.
#   bench/startup.sh [ROUNDS]        (default 30; builds the bench preset first)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-30}

if [ -z "${DOVREK_BENCH_DISPLAY:-}" ]; then
  source scripts/deps
  dovrek_install_missing
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "$(nproc)" \
    --target dovrek dovrek_bare_startup dovrek_startup_probe >/dev/null
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
  if command -v dbus-run-session >/dev/null; then
    runner+=(dbus-run-session --)
  fi
  exec env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME DOVREK_BENCH_DISPLAY=1 \
    "${runner[@]}" bash "$0" "$rounds"
fi

bin=build/bench/bin
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"

real_ms=() real_kb=() bare_ms=() bare_kb=()
# One unmeasured start of each warms the file cache and the font cache.
"$bin/dovrek_startup_probe" "$bin/dovrek" >/dev/null
"$bin/dovrek_startup_probe" "$bin/dovrek_bare_startup" >/dev/null
for ((i = 0; i < rounds; i++)); do
  read -r ms kb < <("$bin/dovrek_startup_probe" "$bin/dovrek")
  real_ms+=("$ms") real_kb+=("$kb")
  read -r ms kb < <("$bin/dovrek_startup_probe" "$bin/dovrek_bare_startup")
  bare_ms+=("$ms") bare_kb+=("$kb")
done

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rm=$(median "${real_ms[@]}") rk=$(median "${real_kb[@]}")
bm=$(median "${bare_ms[@]}") bk=$(median "${bare_kb[@]}")
awk -v rounds="$rounds" -v rm="$rm" -v rk="$rk" -v bm="$bm" -v bk="$bk" 'BEGIN {
  printf "start-up to first dialog, median of %d alternating runs\n", rounds
  printf "%-22s %12s %12s %8s\n", "", "dovrek", "bare Qt", "ratio"
  printf "%-22s %12.1f %12.1f %8.2f\n", "time to mapped (ms)", rm, bm, rm / bm
  printf "%-22s %12d %12d %8.2f\n", "peak resident (kB)", rk, bk, rk / bk
}'

#!/usr/bin/env bash
# Times "dovrek-calc batch" against "dovrek-calc batch --echo" (parsing and re-emitting the
# same lines, nothing calculated) and records the peak memory of both, for 100k and 1M lines.
#   bench/cli_batch.sh [path/to/dovrek-calc]     (default: the release build)
# Goals: batch takes at most twice the echo time; its peak memory does not grow with the
# number of lines.
set -euo pipefail
cd "$(dirname "$0")/.."
calc=${1:-build/release/bin/dovrek-calc}
if [ ! -x "$calc" ]; then
  echo "bench/cli_batch.sh: $calc not found; build it with: cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench/cli_batch.sh: needs /usr/bin/time (Debian package 'time')" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A mix of the three types, couplings, a typed volume now and then, and some rejected and
# incomplete designs, as an installer's batch would have.
generate() {
  awk -v n="$1" 'BEGIN {
    srand(7);
    for (i = 0; i < n; i++) {
      vas = sprintf("%.2f", 0.5 + rand() * 4); fs = sprintf("%.1f", 20 + rand() * 40);
      qes = sprintf("%.2f", 0.25 + rand() * 0.6); qts = sprintf("%.2f", 0.2 + rand() * 0.5);
      count = 1 + int(rand() * 8); k = i % 10;
      common = "\"vas\": \"" vas "\", \"fs\": \"" fs "\", \"qes\": \"" qes "\", \"qts\": \"" qts "\", \"speaker_count\": \"" count "\"";
      if (k < 4) {
        printf "{\"type\": \"sealed\", \"fields\": {%s, \"qtc\": \"%.3f\"}}\n", common, 0.5 + rand() * 0.6;
      } else if (k < 8) {
        edited = (k == 7) ? "true" : "false";
        printf "{\"type\": \"vented\", \"box_volume_edited\": %s, \"fields\": {%s, \"vent_diameter\": \"%d\", \"vent_count\": \"%d\", \"box_volume\": \"%.1f\"}}\n", edited, common, 1 + int(rand() * 4), 1 + int(rand() * 3), 0.5 + rand() * 3;
      } else if (k == 8) {
        printf "{\"type\": \"bandpass\", \"coupling\": \"acoustic-coupled\", \"fields\": {%s, \"vent_diameter\": \"3\", \"s_value\": \"0.%d\", \"f3l\": \"%d\"}}\n", common, 4 + int(rand() * 4), 30 + int(rand() * 20);
      } else {
        printf "{\"type\": \"sealed\", \"fields\": {%s, \"qtc\": \"0,7\"}}\n", common;
      }
    }
  }'
}

# Prints "seconds peak-KiB" for one run.
measure() {
  local input=$1; shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" <"$input" >/dev/null
  cat "$work/time"
}

printf '%-8s %-10s %10s %14s\n' lines mode seconds peak-KiB
for n in 100000 1000000; do
  generate "$n" >"$work/designs.jsonl"
  read -r echo_s echo_kb < <(measure "$work/designs.jsonl" "$calc" batch --echo)
  read -r calc_s calc_kb < <(measure "$work/designs.jsonl" "$calc" batch)
  printf '%-8s %-10s %10s %14s\n' "$n" echo "$echo_s" "$echo_kb" "$n" batch "$calc_s" "$calc_kb"
  awk -v c="$calc_s" -v e="$echo_s" 'BEGIN { printf "         batch/echo time ratio: %.2f (goal: at most 2)\n", (e > 0 ? c / e : 0) }'
done

#!/usr/bin/env bash
# Times "dovrek-calc batch" side by side with its two floors on the same generated lines,
# output to /dev/null, runs alternating, and records the peak memory of each:
#   - dovrek_simdjson_echo: each line parsed with simdjson's DOM and written back minified;
#   - bench/batch_equivalent.py: the plain Python a user would write instead.
#   bench/cli_batch.sh [ROUNDS] [path/to/dovrek-calc]   (default 3 rounds, the bench build)
# Goals: batch within twice the simdjson floor, at least ten times faster than the Python
# script, and peak memory the same from 10^4 to 10^6 lines.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
calc=${2:-build/bench/bin/dovrek-calc}
floor=$(dirname "$calc")/dovrek_simdjson_echo
if [ ! -x "$calc" ] || [ ! -x "$floor" ]; then
  echo "bench/cli_batch.sh: $calc or $floor not found; build them with: cmake --preset bench && cmake --build --preset bench" >&2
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

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-8s %-8s %8s %8s %8s %9s %10s %12s %12s\n' lines rounds floor-s batch-s python-s \
  batch/flr python/bat floor-KiB batch-KiB
for n in 10000 100000 1000000; do
  generate "$n" >"$work/designs.jsonl"
  : >"$work/floor"; : >"$work/batch"; : >"$work/python"
  for _ in $(seq "$rounds"); do
    measure "$work/designs.jsonl" "$floor" >>"$work/floor"
    measure "$work/designs.jsonl" "$calc" batch >>"$work/batch"
    measure "$work/designs.jsonl" python3 bench/batch_equivalent.py >>"$work/python"
  done
  f=$(median <"$work/floor"); b=$(median <"$work/batch"); p=$(median <"$work/python")
  fk=$(awk '{ print $2 }' "$work/floor" | median); bk=$(awk '{ print $2 }' "$work/batch" | median)
  awk -v n="$n" -v r="$rounds" -v f="$f" -v b="$b" -v p="$p" -v fk="$fk" -v bk="$bk" 'BEGIN {
    # Runs shorter than the timer resolution (10 ms) give no ratio.
    printf "%-8s %-8s %8.2f %8.2f %8.2f %9s %10s %12s %12s\n", n, r, f, b, p,
      (f > 0 ? sprintf("%.2f", b / f) : "-"), (b > 0 ? sprintf("%.1f", p / b) : "-"), fk, bk }'
done

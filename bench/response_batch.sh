#!/usr/bin/env bash
# A batch of designs that each carry an "analysis" object (power, cone area, cabin gain; the
# default 68 frequencies), timed with /usr/bin/time beside the same lines without analysis,
# for 10k and 100k lines. Goal: peak memory does not grow with the number of lines.
#   bench/response_batch.sh [path/to/dovrek-calc]     (default: the bench build)
set -euo pipefail
cd "$(dirname "$0")/.."
calc=${1:-build/bench/bin/dovrek-calc}
if [ ! -x "$calc" ]; then
  echo "bench/response_batch.sh: $calc not found; build it with: cmake --preset bench && cmake --build --preset bench" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench/response_batch.sh: needs /usr/bin/time (Debian package 'time')" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The three types in turn with drivers of every kind; analysis is "" or the object's text.
generate() {
  awk -v n="$1" -v analysis="$2" 'BEGIN {
    srand(11);
    for (i = 0; i < n; i++) {
      vas = sprintf("%.2f", 0.5 + rand() * 4); fs = sprintf("%.1f", 20 + rand() * 40);
      qts = sprintf("%.2f", 0.2 + rand() * 0.5); qes = sprintf("%.2f", qts + 0.02 + rand() * 0.4);
      common = "\"vas\": \"" vas "\", \"fs\": \"" fs "\", \"qes\": \"" qes "\", \"qts\": \"" qts "\", \"speaker_count\": \"1\"";
      tail = (analysis == "") ? "" : ", \"analysis\": " analysis;
      k = i % 3;
      if (k == 0) {
        printf "{\"type\": \"sealed\", \"fields\": {%s, \"qtc\": \"%.3f\"}%s}\n", common, 0.6 + rand() * 0.5, tail;
      } else if (k == 1) {
        printf "{\"type\": \"vented\", \"fields\": {%s, \"vent_diameter\": \"%d\", \"vent_count\": \"1\"}%s}\n", common, 2 + int(rand() * 3), tail;
      } else {
        printf "{\"type\": \"bandpass\", \"fields\": {%s, \"vent_diameter\": \"3\", \"s_value\": \"0.%d\", \"f3l\": \"%d\"}%s}\n", common, 4 + int(rand() * 4), 30 + int(rand() * 20), tail;
      }
    }
  }'
}

measure() {
  local input=$1; shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" <"$input" >/dev/null
  cat "$work/time"
}

analysis='{"power": 300, "sd": 480, "xmax": 12, "cabin_length": 3}'
printf '%-8s %-10s %10s %14s\n' lines mode seconds peak-KiB
for n in 10000 100000; do
  generate "$n" "" >"$work/designs.jsonl"
  generate "$n" "$analysis" >"$work/analysed.jsonl"
  read -r plain_s plain_kb < <(measure "$work/designs.jsonl" "$calc" batch)
  read -r resp_s resp_kb < <(measure "$work/analysed.jsonl" "$calc" batch)
  printf '%-8s %-10s %10s %14s\n' "$n" designs "$plain_s" "$plain_kb" "$n" responses "$resp_s" "$resp_kb"
done

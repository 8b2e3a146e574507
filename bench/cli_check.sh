#!/usr/bin/env bash
# Times `brisolux-cli check` on a generated statement (100,000 rows unless ROWS is given) as a
# whole process, without a host: start, settings, reading, the import table, every row's check
# and the report written out. Beside it, in the same run, the floor: the same file read and split
# in C++ alone (import_bench's BM_PlainReadAndSplit, for 1,000, 10,000 or 100,000 rows). Prints
# both, their ratio and the check's peak memory (GNU time), with the machine's load; the time is
# the best of RUNS runs (5 unless given), to the millisecond.
# Usage: bench/cli_check.sh [ROWS]   (uses the release build, building what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

rows=${1:-100000}
cmake --preset release >/dev/null
cmake --build --preset release --target brisolux-cli brisolux-sample-statement import_bench >/dev/null
build=build/release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/src/brisolux-cli" --init-settings "$work/settings" >/dev/null
"$build/tests/support/brisolux-sample-statement" "$work/statement.csv" "$rows" --no-quotes

. bench/lib/best-run.sh
status=0
# Exit status 1 says that rows failed the check, which the report shows.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
best_of "${RUNS:-5}" 1 "$work/report.txt" "$work/err.txt" "$build/src/brisolux-cli" check "$work/statement.csv" --settings "$work/settings" || status=$?
if [ "$status" -gt 1 ]; then
  cat "$work/err.txt" >&2
  echo "brisolux-cli check failed with exit status $status" >&2
  exit 1
fi
wall=$best_wall
peak=$peak_mib

floor=$("$build/bench/import_bench" \
  --benchmark_filter="BM_PlainReadAndSplit/$rows\$" --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_PlainReadAndSplit/ { printf "%.3f", $3 / 1000 }')

printf 'brisolux-cli check: %s rows, %s report lines\n' "$rows" "$(wc -l <"$work/report.txt")"
printf '  wall time %s s, peak memory %s MiB\n' "$wall" "$peak"
if [ -n "$floor" ]; then
  printf '  read-and-split floor %s s, ratio %s\n' "$floor" \
    "$(awk -v a="$wall" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"
fi
printf '  load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

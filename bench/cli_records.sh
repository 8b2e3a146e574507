#!/usr/bin/env bash
# Times `brisolux-cli records` on a generated statement (100,000 rows unless ROWS is given) as a
# whole process: start, settings, reading, the import table, the posting run's checks and the
# records written out. No host runs, so the records carry placeholder numbers and the figure is
# the module's own cost. Prints the wall time and the peak memory (GNU time).
# Usage: bench/cli_records.sh [ROWS]   (uses the release build, building what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

rows=${1:-100000}
cmake --preset release >/dev/null
cmake --build --preset release --target brisolux-cli brisolux-sample-statement >/dev/null
build=build/release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/src/brisolux-cli" --init-settings "$work/settings" >/dev/null
"$build/tests/support/brisolux-sample-statement" "$work/statement.csv" "$rows" --no-quotes

status=0
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" /usr/bin/time -v \
  "$build/src/brisolux-cli" records "$work/statement.csv" --settings "$work/settings" \
  --range RE >"$work/records.txt" 2>"$work/time.txt" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/time.txt" >&2
  echo "brisolux-cli records failed with exit status $status" >&2
  exit 1
fi

wall=$(sed -n 's/^.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
peak=$(sed -n 's/^.*Maximum resident set size (kbytes): //p' "$work/time.txt")
printf 'brisolux-cli records: %s rows, %s record lines, %s bytes\n' "$rows" \
  "$(wc -l <"$work/records.txt")" "$(wc -c <"$work/records.txt")"
printf '  wall time %s (m:ss), peak memory %s MiB\n' "$wall" "$((peak / 1024))"

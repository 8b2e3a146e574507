#!/usr/bin/env bash
# Times `brisolux-cli records` on a generated statement (100,000 rows unless ROWS is given) as a
# whole process: start, settings, reading, the import table, the posting run's checks and the
# records written out. Without --attached no host runs, so the records carry placeholder numbers
# and the figure is the module's own cost; with --attached the demo books are served on a
# private bus and the run asks them for numbers, accounts and rows booked before, as a user's
# would. Prints the wall and CPU time to the millisecond (best of RUNS, 5 unless given), the peak
# memory (GNU time) and the machine's load.
# Usage: bench/cli_records.sh [ROWS] [--attached]   (uses the release build, building what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

rows=${1:-100000}
attached=${2:-}
runs=${RUNS:-5}
cmake --preset release >/dev/null
cmake --build --preset release --target brisolux-cli brisolux-sample-statement quorva >/dev/null
build=$PWD/build/release

work=$(mktemp -d)
year=$(date +%Y)
. bench/lib/demo-host.sh
"$build/src/brisolux-cli" --init-settings "$work/settings" >/dev/null
"$build/tests/support/brisolux-sample-statement" "$work/statement.csv" "$rows" --no-quotes \
  --year "$year"
if [ "$attached" = --attached ]; then
  start_demo_host
else
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
fi

. bench/lib/best-run.sh
status=0
best_of "$runs" 0 "$work/records.txt" "$work/err.txt" "$build/src/brisolux-cli" records \
  "$work/statement.csv" --settings "$work/settings" --range RE || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/err.txt" >&2
  echo "brisolux-cli records failed with exit status $status" >&2
  exit 1
fi

printf 'brisolux-cli records%s: %s rows, %s record lines, %s bytes\n' \
  "${attached:+ (attached)}" "$rows" "$(wc -l <"$work/records.txt")" \
  "$(wc -c <"$work/records.txt")"
printf '  wall time %s s, CPU %s s (best of %s), peak memory %s MiB\n' "$best_wall" "$best_cpu" \
  "$runs" "$peak_mib"
printf '  load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

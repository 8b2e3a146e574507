#!/usr/bin/env bash
# Times `brisolux-cli records` (attached to demo books on a private bus) beside hledger turning
# the same statement into journal entries with CSV rules (bench/lib/paypal-statement.rules), both
# as whole processes, in turn: A B A B ..., so that a drift of the machine's speed touches both.
# Prints each one's median wall time over RUNS pairs (7 unless given) and the ratio of the
# medians. Needs hledger (Debian: apt-get install hledger); the figure the project tracks is
# taken with hledger 1.25 on 15,000 rows.
# Usage: bench/records_vs_hledger.sh [ROWS]   (uses the release build, building what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hledger >/dev/null || { echo "needs hledger (apt-get install hledger)" >&2; exit 2; }

rows=${1:-15000}
runs=${RUNS:-7}
cmake --preset release >/dev/null
cmake --build --preset release --target brisolux-cli brisolux-sample-statement quorva >/dev/null
build=$PWD/build/release
rules=$PWD/bench/lib/paypal-statement.rules

work=$(mktemp -d)
year=$(date +%Y)
. bench/lib/demo-host.sh
"$build/src/brisolux-cli" --init-settings "$work/settings" >/dev/null
"$build/tests/support/brisolux-sample-statement" "$work/statement.csv" "$rows" --no-quotes \
  --year "$year" >/dev/null
start_demo_host

wall_of() {  # prints the command's wall seconds; its output goes to the work folder
  local TIMEFORMAT=%3R status=0 timing
  timing=$({ time "$@" >"$work/out.txt" 2>"$work/err.txt"; } 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$1 failed with exit status $status:" >&2
    cat "$work/err.txt" >&2
    return 1
  fi
  echo "$timing"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours=() theirs=()
for _ in $(seq 1 "$runs"); do
  ours+=("$(wall_of "$build/src/brisolux-cli" records "$work/statement.csv" \
    --settings "$work/settings" --range RE)")
  theirs+=("$(wall_of hledger -f "$work/statement.csv" --rules-file "$rules" print)")
done
ours_median=$(printf '%s\n' "${ours[@]}" | median)
theirs_median=$(printf '%s\n' "${theirs[@]}" | median)
printf '%s rows, median wall time of %s runs each, in turn:\n' "$rows" "$runs"
printf '  brisolux-cli records (attached): %s s\n' "$ours_median"
printf '  %s print with CSV rules: %s s\n' "$(hledger --version | cut -d, -f1)" "$theirs_median"
awk -v a="$ours_median" -v b="$theirs_median" \
  'BEGIN { if (a > 0) printf "  brisolux-cli is %.1fx faster\n", b / a }'
printf '  load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

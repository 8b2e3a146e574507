#!/usr/bin/env bash
# Peak memory and wall time of the window process as a user's machine sees it: the release
# `brisolux` started on a generated statement (100,000 rows unless ROWS is given) with the demo
# host running on a private bus. The window opens, reads the statement, fills and checks the
# import table, paints, saves its screenshot and closes (offscreen, no display needed).
# Prints the wall time and the peak resident memory (GNU time, the same as VmHWM).
# Usage: bench/window_memory.sh [ROWS] [BRISOLUX]   (BRISOLUX: another build of the window to
# measure; by default the release build, building what it needs). With SCREENSHOT=FILE set, the
# window's picture is kept there, to compare two builds.
set -euo pipefail
cd "$(dirname "$0")/.."

rows=${1:-100000}
build=$PWD/build/release
window=${2:-$build/src/brisolux}
if [ -z "${2:-}" ] || [ ! -x "$build/quorva/quorva" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target brisolux quorva brisolux-sample-statement >/dev/null
fi

work=$(mktemp -d)
year=$(date +%Y)
. bench/lib/demo-host.sh

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
"$build/tests/support/brisolux-sample-statement" "$work/statement.csv" "$rows" --no-quotes \
  --year "$year"
start_demo_host

# A first start writes the default settings; then the statement is remembered as last chosen.
timeout 60 "$window" --screenshot /dev/null >/dev/null 2>&1
settings=$XDG_CONFIG_HOME/Velmora/module/Brisolux/settings.ini
# A path relative to the window's working folder: screenshots of two runs show the same text.
sed -i "s|^Letzte Importdatei=.*|Letzte Importdatei=statement.csv|" "$settings"

status=0
(cd "$work" && /usr/bin/time -v timeout 600 "$window" --screenshot "$work/window.png" \
  >/dev/null 2>"$work/time.txt") || status=$?
# Status 2: a message box came up and was answered, as the fill's message on PayPal's balance
# does for the generated statement's currency conversions, which the default settings leave out.
if { [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; } || [ ! -s "$work/window.png" ]; then
  cat "$work/time.txt" >&2
  echo "brisolux ended with exit status $status without a screenshot" >&2
  exit 1
fi

[ -z "${SCREENSHOT:-}" ] || cp "$work/window.png" "$SCREENSHOT"
wall=$(sed -n 's/^.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
peak=$(sed -n 's/^.*Maximum resident set size (kbytes): //p' "$work/time.txt")
printf 'brisolux window: %s rows, statement %s bytes\n' "$rows" "$(wc -c <"$work/statement.csv")"
printf '  wall time %s (m:ss), peak memory %s MiB\n' "$wall" "$((peak / 1024))"

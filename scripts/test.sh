#!/usr/bin/env bash
# Installs what is needed, builds the sanitizer build and runs every test: once in the plain
# C.UTF-8 locale, then the locale-sensitive labels again under de_DE.UTF-8. The last line sums up
# both runs ("tests: N passed, N failed"); the exit code is non-zero when any test failed.
# Quiet where all is well: the build's log is shown only when the build fails (it stays in
# build/debug/build.log), and of the tests only the failed ones are shown, with their output.
# While the build and the tests run, a line every half minute says how far they have come.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every 30 s until killed: how far the build (ninja's "[done/all]" lines) or the tests
# ("done/all Test #") in the log have come.
progress_pid=""
show_progress() {
  local what=$1 log=$2 start=$SECONDS
  while sleep 30; do
    local last
    last=$(grep -Eo '^ *\[?[0-9]+/[0-9]+\]? ' "$log" 2>/dev/null | tail -1 | tr -d ' []' || true)
    echo "  $what: ${last:-0/?} after $((SECONDS - start)) s"
  done
}
start_progress() {
  show_progress "$@" &
  progress_pid=$!
}
stop_progress() {
  [ -z "$progress_pid" ] || kill "$progress_pid" 2>/dev/null || true
  wait "$progress_pid" 2>/dev/null || true
  progress_pid=""
}
trap stop_progress EXIT

bash scripts/install-deps.sh
cmake --preset debug >/dev/null

build_log=build/debug/build.log
echo "building (log: $build_log)"
build_start=$SECONDS
start_progress "built" "$build_log"
build_status=0
cmake --build --preset debug >"$build_log" 2>&1 || build_status=$?
stop_progress
if [ "$build_status" -ne 0 ]; then
  # Everything but ninja's progress lines: the failed commands and the compiler's messages.
  grep -Ev '^\[[0-9]+/[0-9]+\] ' "$build_log" || true
  echo "build failed (whole log: $build_log)"
  exit 1
fi
echo "built in $((SECONDS - build_start)) s"

passed=0 failed=0 status=0
# Runs ctest with the given arguments, shows its failed tests (name and output) and its summary,
# and adds its counts to the totals.
run_ctest() {
  local log
  log=$(mktemp)
  start_progress "tests done" "$log"
  "$@" --no-label-summary >"$log" 2>&1 || status=1
  stop_progress
  # Leaves out the start line of every test and the result line of every passed one.
  grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Test project ' \
    "$log" || true
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  rm -f "$log"
  if [ -z "$summary" ]; then
    echo "no ctest summary from: $*" >&2
    status=1
    return
  fi
  local run_failed run_total
  run_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  run_total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  passed=$((passed + run_total - run_failed))
  failed=$((failed + run_failed))
}
echo "all tests, LANG=C.UTF-8:"
run_ctest env LANG=C.UTF-8 ctest --preset debug
echo "labels text|import|posting|gui again, LANG=de_DE.UTF-8:"
run_ctest env LANG=de_DE.UTF-8 ctest --preset debug -L 'text|import|posting|gui'
[ "$failed" -eq 0 ] || status=1
echo "tests: $passed passed, $failed failed"
exit "$status"

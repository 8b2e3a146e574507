#!/usr/bin/env bash
# Installs what is needed, builds the sanitizer build and runs every test: once in the plain
# C.UTF-8 locale, then the locale-sensitive labels again under de_DE.UTF-8. The last line sums up
# both runs ("tests: N passed, N failed"); the exit code is non-zero when any test failed.
# Quiet where all is well: the build's log is shown only when the build fails (it stays in
# build/debug/build.log), and of the tests only the failed ones are shown, with their output.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset debug >/dev/null

build_log=build/debug/build.log
echo "building (log: $build_log)"
build_start=$SECONDS
if ! cmake --build --preset debug >"$build_log" 2>&1; then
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
  "$@" --no-label-summary >"$log" 2>&1 || status=1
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

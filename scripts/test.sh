#!/usr/bin/env bash
# Installs what is needed, builds the sanitizer build and runs every test: once in the plain
# C.UTF-8 locale, then the locale-sensitive labels again under de_DE.UTF-8. The last line sums up
# both runs ("tests: N passed, N failed"); the exit code is non-zero when any test failed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug

passed=0 failed=0 status=0
# Runs ctest with the given arguments, shows its output and adds its counts to the totals.
run_ctest() {
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=1
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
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
run_ctest env LANG=C.UTF-8 ctest --preset debug
run_ctest env LANG=de_DE.UTF-8 ctest --preset debug -L 'text|import|posting|gui'
[ "$failed" -eq 0 ] || status=1
echo "tests: $passed passed, $failed failed"
exit "$status"

#!/usr/bin/env bash
# Writes what `brisolux-cli check` and `records` print, and their exit statuses, for every
# statement under tests/data and a set of generated ones, each read with the first-start settings
# and with the recognised layout's settings taken, detached and attached to demo books on a
# private bus. Two snapshots of different builds compared with `diff -r` show whether a change
# altered anything a user sees on the command line.
#
#   scripts/cli-output-snapshot.sh OUTPUT_FOLDER [BUILD_FOLDER]   (build: build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: cli-output-snapshot.sh OUTPUT_FOLDER [BUILD_FOLDER]}
build=${2:-build/debug}
cli=$PWD/$build/src/brisolux-cli
quorva=$PWD/$build/quorva/quorva
sample=$PWD/$build/tests/support/brisolux-sample-statement
work=$(mktemp -d)
bus_pid=""
trap '[ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config LC_ALL=C.UTF-8 TZ=UTC

statements=$work/statements
mkdir -p "$statements"
cp tests/data/*.csv "$statements/"
"$sample" "$statements/generated-300.csv" 300 --seed 7 --year 2026 >/dev/null
"$sample" "$statements/generated-quoted-cp1252.csv" 120 --seed 3 --year 2026 --cp1252 >/dev/null
"$sample" "$statements/generated-moved.csv" 200 --seed 11 --year 2026 --no-quotes \
  --opening-balance 123456 --booked-as-moved >/dev/null

# Settings: the first start's, and per statement a copy that takes the recognised layout (--yes).
"$cli" --init-settings "$work/first" >/dev/null

run() {  # name, then the command line
  local name=$1
  shift
  local status=0
  "$cli" "$@" >"$out/$name.out" 2>"$out/$name.err" || status=$?
  echo "$status" >"$out/$name.status"
}

run_all() {  # suffix
  local suffix=$1 file base
  for file in "$statements"/*.csv; do
    base=$(basename "$file" .csv)
    rm -rf "$work/taken" && cp -r "$work/first" "$work/taken"
    for format in text csv json; do
      run "$base.check.$format.$suffix" check "$file" --format "$format" --settings "$work/first"
    done
    run "$base.check.taken.$suffix" check "$file" --settings "$work/taken" --yes
    run "$base.check.strict.$suffix" check "$file" --settings "$work/taken" --strict-balance
    run "$base.records.$suffix" records "$file" --settings "$work/first" --range PP
    run "$base.records.taken.$suffix" records "$file" --settings "$work/taken" --range PP --yes
  done
}

# Detached: a bus address that answers nothing.
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus run_all detached

# Attached: demo books of 2026 served by quorva on a private bus.
"$quorva" init "$work/books.sqlite" --year 2026 --demo >/dev/null
read -r address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
  paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS=$address
"$quorva" serve "$work/books.sqlite" >"$work/quorva.log" 2>&1 &
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:Quorva.Document 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
run_all attached
# A posting, and the same statement checked again: its rows now read as booked.
run post.generated-moved post "$statements/generated-moved.csv" --settings "$work/first" \
  --range PP --yes
run post.generated-moved.check-again check "$statements/generated-moved.csv" \
  --settings "$work/first"
kill %1 2>/dev/null || true
# The books' own temporary paths differ from run to run.
sed -i "s#$work#WORK#g" "$out"/*
echo "wrote $(ls "$out" | wc -l) files to $out"

#!/usr/bin/env bash
# Follows the set-up steps of the user guide (docs/benutzerhandbuch.md, chapter 1) as a new user
# would type them, on a fresh account, once without and once with a desktop session, and checks
# what the guide promises: the books are created with their folder, `quorva serve` without a bus
# says how to start one, the host serves, `brisolux-cli check` of the sample statement prints the
# guide's result lines and ends with 0, and the window opens that statement.
#
# The commands are taken from the guide itself, from the code block after each
# `<!-- setup-check: NAME -->` line, and run unchanged, with two stand-ins for the machine:
#   - the programs are this build's (BUILD_DIR/src/brisolux, brisolux-cli, BUILD_DIR/quorva/quorva),
#     first on PATH, and the guide's /usr/share/doc/brisolux/ is this build installed into a
#     scratch prefix (cmake --install);
#   - "the desktop" is a private dbus-daemon and Qt's offscreen platform, and `brisolux` closes
#     its window once it has loaded (--screenshot), as a user would after a look.
# Between a command that starts the host in the background and the next one, the script waits
# until the host owns its bus name, as a person reading the screen does.
#
# Each account is a new HOME from mktemp -d, started with an empty environment (no
# DBUS_SESSION_BUS_ADDRESS, no DISPLAY, no XDG_* folders), so the real HOME is never touched.
# Everything this script starts, it stops by process id.
#
# Usage: check-guide-setup.sh [BUILD_DIR]   (default: build/debug; the three programs built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
guide=$root/docs/benutzerhandbuch.md
guide_docs=/usr/share/doc/brisolux/

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/guide-setup.XXXXXX")
bus_pid=""
cleanup() {
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# ---- the guide's commands ----

# The code block after the marker line, exactly as the guide has it.
guide_block() {
  awk -v marker="<!-- setup-check: $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { exit }
    found == 2 { print }' "$guide"
}
declare -A block
for name in books serve shell-with-bus serve-in-shell check check-output window job-settings \
  job-script; do
  block[$name]=$(guide_block "$name")
  [ -n "${block[$name]}" ] || { echo "the guide has no code block after <!-- setup-check: $name -->" >&2; exit 1; }
done
[ "${block[serve-in-shell]}" = "${block[serve]}" ] ||
  fail "the guide says the shell with a bus takes the desktop's serve command, but shows another"
# The one stand-in in the commands themselves: where the package puts its documentation.
prefix=$scratch/usr
for name in check window; do
  grep -qF "$guide_docs" <<<"${block[$name]}" || fail "the '$name' block no longer names $guide_docs"
  block[$name]=${block[$name]//$guide_docs/$prefix/share/doc/brisolux/}
done

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { echo "cmake --install failed:" >&2; cat "$scratch/install.log" >&2; exit 1; }
bin=$scratch/bin
mkdir -p "$bin"
ln -s "$build/quorva/quorva" "$bin/quorva"
ln -s "$build/src/brisolux-cli" "$bin/brisolux-cli"
# The user who looks at the window and closes it: the picture is kept, the exit status is the
# program's (2 or more: a message box came up).
cat >"$bin/brisolux" <<EOF
#!/bin/sh
exec "$build/src/brisolux" --screenshot "$scratch/window.png" "\$@"
EOF
chmod +x "$bin/brisolux"

# What a person does between typing a background command and the next: wait until it serves.
# It runs in the user's shell, so it is kept unexpanded here.
# shellcheck disable=SC2016
pause_for_host='for _ in $(seq 1 300); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:Quorva.Document 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done
echo "host-pid=$!"'

# ---- one fresh account ----

# Runs bash as a new login's terminal: an empty environment, HOME a new folder, this build first
# on PATH; the sanitizer options of the test run pass through. Extra VAR=value words come first.
home=""
new_account() {
  home=$(mktemp -d "$scratch/home.XXXXXX")
}
as_user() {
  local env=(HOME="$home" USER="${USER:-user}" PATH="$bin:/usr/bin:/bin" LANG=C.UTF-8 LC_ALL=)
  for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!var:-}" ] || env+=("$var=${!var}")
  done
  while [ "$#" -gt 0 ] && [[ $1 == *=* ]]; do
    env+=("$1")
    shift
  done
  (cd "$home" && env -i "${env[@]}" "$@")
}

# The guide's books step, and what it promises.
create_books() {
  local out=$scratch/books.out status=0
  as_user timeout 60 bash -c "${block[books]}" >"$out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: the books step ended with $status: $(cat "$out")"
  [ -s "$home/.local/share/quorva/books.sqlite" ] || fail "$1: no books at ~/.local/share/quorva/books.sqlite"
  grep -q "Created the folder $home/.local/share/quorva" "$out" ||
    fail "$1: quorva init did not say that it created the folder: $(cat "$out")"
}

# Whether the process runs; one that has ended but is not yet reaped (its shell is gone) has not.
running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# The check's status, its result lines as the guide shows them, and the host having ended.
check_session_output() {
  local session=$1 out=$2
  grep -qx "check-status=0" "$out" || fail "$session: brisolux-cli check did not end with 0: $(cat "$out")"
  while IFS= read -r line; do
    grep -qxF -- "$line" "$out" || fail "$session: brisolux-cli check does not print the guide's line '$line'"
  done <<<"${block[check-output]}"
  local host_pid
  host_pid=$(sed -n 's/^host-pid=//p' "$out")
  [ -n "$host_pid" ] || { fail "$session: no host was started"; return; }
  for _ in $(seq 1 100); do
    running "$host_pid" || return 0
    sleep 0.1
  done
  kill "$host_pid" 2>/dev/null || true
  fail "$session: quorva serve (pid $host_pid) was still running after the session ended"
}

# ---- without a desktop ----

new_account
create_books "without a desktop"
# The desktop's command first: without a bus it says what to do instead and ends with 1.
status=0
as_user timeout 60 bash -c "${block[serve]}
wait \$!" >"$scratch/serve.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without a bus, quorva serve ended with $status, not 1"
grep -q "no D-Bus session bus answers" "$scratch/serve.out" ||
  fail "without a bus, quorva serve does not say so: $(cat "$scratch/serve.out")"
grep -qF "dbus-run-session -- quorva serve " "$scratch/serve.out" ||
  fail "without a bus, quorva serve does not name dbus-run-session: $(cat "$scratch/serve.out")"
# Then the shell with a bus of its own, and in it the same commands as on a desktop.
{
  printf '%s\n' "${block[serve-in-shell]}" "$pause_for_host" "${block[check]}" 'echo "check-status=$?"'
} >"$scratch/headless.in"
status=0
as_user timeout 120 bash -c "${block[shell-with-bus]}" <"$scratch/headless.in" \
  >"$scratch/headless.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the shell with a bus of its own ended with $status: $(cat "$scratch/headless.out")"
check_session_output "without a desktop" "$scratch/headless.out"

# ---- in a desktop session ----

new_account
create_books "in a desktop session"
bus_info=$(as_user dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_address=$(sed -n 1p <<<"$bus_info")
bus_pid=$(sed -n 2p <<<"$bus_info")
# The scheduled job's script, as the guide has it, in ~/bin; its export in ~/Downloads.
mkdir -p "$home/bin" "$home/Downloads"
printf '%s\n' "${block[job-script]}" >"$home/bin/paypal-buchen.sh"
chmod +x "$home/bin/paypal-buchen.sh"
cp "$prefix/share/doc/brisolux/paypal-export-heute.csv" "$home/Downloads/Download.CSV"
{
  printf '%s\n' "${block[serve]}" "$pause_for_host" "${block[check]}" 'echo "check-status=$?"'
  printf '%s\n' "${block[window]}" 'echo "window-status=$?"'
  # The job's chapter: its settings folder first, then the script, twice (the second run finds
  # nothing new).
  printf '%s\n' "${block[job-settings]}" '~/bin/paypal-buchen.sh; echo "job-status=$?"'
  printf '%s\n' '~/bin/paypal-buchen.sh; echo "job-again-status=$?"' 'kill %1' 'wait'
} >"$scratch/desktop.in"
status=0
as_user DBUS_SESSION_BUS_ADDRESS="$bus_address" QT_QPA_PLATFORM=offscreen timeout 180 bash \
  <"$scratch/desktop.in" >"$scratch/desktop.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the desktop session's commands ended with $status: $(cat "$scratch/desktop.out")"
check_session_output "in a desktop session" "$scratch/desktop.out"
# The guide says the window opens without a message: status 0 (2: a box came up and was
# answered; 3: the window could not start).
grep -qx "window-status=0" "$scratch/desktop.out" ||
  fail "the window did not open without a message (status 0): $(cat "$scratch/desktop.out")"
[ -s "$scratch/window.png" ] || fail "the window saved no picture"
settings=$home/.config/Velmora/module/Brisolux/settings.ini
grep -qxF "Letzte Importdatei=$prefix/share/doc/brisolux/paypal-export-heute.csv" "$settings" 2>/dev/null ||
  fail "the window did not remember the statement it opened"
grep -qx "job-status=0" "$scratch/desktop.out" && grep -q "^Gebucht: $home/Downloads/Download.CSV" "$scratch/desktop.out" ||
  fail "the scheduled job's script did not post the export: $(cat "$scratch/desktop.out")"
grep -qx "job-again-status=4" "$scratch/desktop.out" && grep -q "^Nichts Neues in " "$scratch/desktop.out" ||
  fail "the job's second run did not find the export posted: $(cat "$scratch/desktop.out")"
[ -s "$home/paypal-buchen/settings.ini" ] || fail "the job's settings folder was not made"
kill "$bus_pid" 2>/dev/null || true
bus_pid=""

if [ "$failures" -gt 0 ]; then
  echo "$failures guide set-up checks failed"
  exit 1
fi
echo "the guide's set-up works as written, with and without a desktop"

#!/usr/bin/env bash
# Installs what is needed, builds the release build, creates demo books and a sample PayPal
# statement (once), starts the demo host `quorva` on the session bus and opens the window with the
# sample statement loaded. Without a display the same start runs under a virtual display (Xvfb)
# and a screenshot of the window is saved instead.
#
# Everything the demo writes stays under build/demo/:
#   books.sqlite            the demo books
#   paypal-statement.csv    the sample statement
#   config/                 XDG_CONFIG_HOME of the demo: the module's settings.ini and rules.ini
#                           (your own ~/.config is never touched)
#   data/                   XDG_DATA_HOME of the demo: the host's D-Bus service file
#   brisolux-window.png     the screenshot, when there is no display
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisolux quorva brisolux-sample-statement

build=$root/build/release
demo=$root/build/demo
books=$demo/books.sqlite
statement=$demo/paypal-statement.csv
screenshot=$demo/brisolux-window.png
year=$(date +%Y)
mkdir -p "$demo/config" "$demo/data"
export XDG_CONFIG_HOME=$demo/config XDG_DATA_HOME=$demo/data
settings=$XDG_CONFIG_HOME/Velmora/module/Brisolux/settings.ini

[ -f "$books" ] || "$build/quorva/quorva" init "$books" --year "$year" --demo
# The sample statement continues where the demo books' PayPal account (1210) stands, so that
# PayPal's own balance before it agrees with the books', and holds only rows that the first-start
# settings book as they move PayPal's balance, so that the books end where PayPal ends.
if [ ! -f "$statement" ]; then
  opening=$("$build/quorva/quorva" show accounts "$books" | awk -F'\t' '$1 == 1210 { print $3 }')
  "$build/tests/support/brisolux-sample-statement" "$statement" 200 --year "$year" --no-quotes \
    --opening-balance "${opening:-0}" --booked-as-moved
fi

bus_pid="" host_pid=""
# What this script started, it stops when it ends: after the window closes, on Ctrl+C, on error.
cleanup() {
  if [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null; then
    wait "$host_pid" 2>/dev/null || true
    echo "stopped the demo host quorva (pid $host_pid)"
  fi
  if [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; then
    echo "stopped the private session bus (pid $bus_pid)"
  fi
}
trap cleanup EXIT

bus_answers() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] &&
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetId >/dev/null 2>&1
}
host_owns_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:Quorva.Document 2>/dev/null | grep -q 'boolean true'
}

# The session bus: the desktop's, or a private one when there is none that answers.
if ! bus_answers; then
  bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus_info")
  bus_pid=$(sed -n 2p <<<"$bus_info")
  echo "started a private session bus (pid $bus_pid): $DBUS_SESSION_BUS_ADDRESS"
fi

# The host: registered (its service file) and running with the demo books.
"$build/quorva/quorva" register "$books"
if host_owns_name; then
  echo "Quorva.Document is already served on this bus; using that host"
else
  "$build/quorva/quorva" serve "$books" &
  host_pid=$!
  for _ in $(seq 1 200); do
    host_owns_name && break
    kill -0 "$host_pid" 2>/dev/null || { echo "quorva serve ended early" >&2; exit 1; }
    sleep 0.05
  done
  host_owns_name || { echo "quorva serve did not take its bus name" >&2; exit 1; }
  echo "started the demo host: quorva serve $books (pid $host_pid)"
fi

# A first start writes the module's default settings and rules; offscreen, it closes itself.
if [ ! -f "$settings" ]; then
  # Status 2: a message box came up and was answered with its default button.
  QT_QPA_PLATFORM=offscreen timeout 60 "$build/src/brisolux" --screenshot /dev/null || [ $? -eq 2 ]
fi
# Remember the sample statement, as if it had been chosen with "..." last time, and the demo
# books' document range "RE", so that the demo can be posted at once.
awk -v path="$statement" '
  /^Letzte Importdatei=/ { print "Letzte Importdatei=" path; done = 1; next }
  /^Letzter Belegkreis=$/ { print "Letzter Belegkreis=RE"; next }
  { print }
  END { if (!done) exit 1 }' "$settings" >"$settings.new"
mv "$settings.new" "$settings"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "opening the window; close it (or press Ctrl+C here) to stop everything this script started"
  "$build/src/brisolux"
else
  rm -f "$screenshot"
  status=0
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/src/brisolux" --screenshot "$screenshot" ||
    status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 2 ] || { echo "brisolux ended with $status" >&2; exit 1; }
  [ -f "$screenshot" ] || { echo "no screenshot was saved" >&2; exit 1; }
  echo "no display: the window ran under Xvfb; screenshot saved to $screenshot"
  [ "$status" -eq 0 ] || echo "a message came up at start; it was answered with its default button and is in the screenshot"
fi

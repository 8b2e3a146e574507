# Sourced by the bench scripts that measure against a running host: demo books of `year` in
# `$work`, a private session bus and `quorva serve` on it, stopped and removed again on exit.
# Needs: build (the release build folder), work (a scratch folder), year.
bus_pid="" host_pid=""
stop_demo_host() {
  [ -z "$host_pid" ] || { kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null; } || true
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_demo_host EXIT

start_demo_host() {
  "$build/quorva/quorva" init "$work/books.sqlite" --year "$year" --demo >/dev/null
  local bus_info
  bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus_info")
  export DBUS_SESSION_BUS_ADDRESS
  bus_pid=$(sed -n 2p <<<"$bus_info")
  "$build/quorva/quorva" serve "$work/books.sqlite" &
  host_pid=$!
  for _ in $(seq 1 200); do
    host_owns_name && return 0
    sleep 0.05
  done
  echo "quorva serve did not take its bus name" >&2
  return 1
}

host_owns_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:Quorva.Document 2>/dev/null | grep -q 'boolean true'
}

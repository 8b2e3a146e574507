#!/usr/bin/env bash
# Builds the Debian package and shows that it installs on a fresh Debian 12 and removes cleanly:
# a minimal Debian 12 tree (debootstrap, kept under build/deb-check/base and copied afresh for
# every run), `apt-get install ./brisolux_*.deb` from Debian's mirrors, the menu entry, the
# installed quorva started by the bus through the installed service file, brisolux against it on a
# session bus of its own (offscreen; a screenshot shows the window attached, with the host's
# balance), then `apt-get purge` and `apt-get autoremove --purge`
# and a comparison of the whole file tree before and after.
#
# Needs root (debootstrap, chroot, bind mounts) and network access to Debian's mirrors; takes a few
# minutes, so it is not part of the CTest run. Usage: sudo bash scripts/check-deb-install.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/deb-check
base=$work/base
fresh=$work/root
package_build=$root/build/package
mirror=http://deb.debian.org/debian

step() { printf '\n==> %s\n' "$*"; }
# A fresh clone has no build tree yet: the logs below go here.
mkdir -p "$work"

step "building the package (release, no tests)"
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap >/dev/null
cmake -S "$root" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISOLUX_TESTS=OFF \
  -DBRISOLUX_BENCHMARKS=OFF >/dev/null
cmake --build "$package_build"
rm -f "$package_build"/brisolux_*.deb
(cd "$package_build" && cpack -G DEB >/dev/null)
deb=$(ls "$package_build"/brisolux_*.deb)
dpkg-deb --field "$deb" Package Version Depends Recommends

if [ ! -x "$base/usr/bin/apt-get" ]; then
  step "debootstrap of a minimal Debian 12 into $base"
  rm -rf "$base"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log"
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
step "a fresh copy of the base system in $fresh"
rm -rf "$fresh"
cp -a "$base" "$fresh"
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$fresh/$fs"
  mounted+=("$fresh/$fs")
done
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
cp "$deb" "$fresh/tmp/"
in_root() { chroot "$fresh" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# Every path outside the ones that apt, logs and the run itself change, for the leftover check.
tree_listing() {
  (cd "$fresh" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp \
    -o -path ./run -o -path ./var/log -o -path ./var/cache -o -path ./var/lib/apt \
    -o -path ./var/lib/dpkg -o -path ./root -o -path ./home \) -prune -o -print | sort)
}
in_root apt-get update -qq
# The baseline: the user who runs the programs, and the session bus that every Debian desktop
# has. Installed on a bare system, the package's recommendation of a session bus pulls in systemd,
# whose own maintainer scripts leave /etc/machine-id and /var/lib/systemd behind after a purge;
# with the bus in the baseline, the listing shows what this package leaves.
in_root useradd -m anna
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -q dbus-user-session' \
  >"$work/baseline.log" 2>&1 || { tail -30 "$work/baseline.log"; exit 1; }
tree_listing >"$work/before.txt"

step "apt-get install ./$(basename "$deb")"
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb")" \
  >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; exit 1; }
grep -E '^(Setting up (brisolux|libqt6widgets6|libsqlite3)|[0-9]+ upgraded)' "$work/install.log"
in_root dpkg -L brisolux | grep -E 'bin/|applications/|metainfo/|dbus-1/|man1/|systemd/user/|256x256'
in_root grep -E '^(Name|Comment\[de\]|Exec|Icon|Categories)=' \
  /usr/share/applications/org.brisolux.Brisolux.desktop

step "brisolux against the installed quorva, as a user, on a session bus of its own"
in_root chroot --userspec=anna:anna / /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/anna \
  LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen sh -c '
  set -e
  books=$HOME/.local/share/quorva/books.sqlite
  mkdir -p "${books%/*}"
  quorva init "$books" --year 2026 --demo
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
  bus_pid=$(echo "$bus" | sed -n 2p)
  # The installed service file starts the host on the first call to its name.
  grep "^Exec=" /usr/share/dbus-1/services/Quorva.Document.service
  dbus-send --session --print-reply --dest=Quorva.Document /Document \
    Quorva.Document.GetBookingYear | sed -n "s/^ *int16 /booking year served by the activated host: /p"
  host=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:Quorva.Document | sed -n "s/^ *uint32 //p")
  echo "host process: $(tr "\0" " " </proc/$host/cmdline)"
  timeout 60 brisolux --screenshot "$HOME/brisolux.png"
  echo "brisolux exit code $?"
  kill $host
  kill $bus_pid
  ls -l "$HOME/brisolux.png" | sed "s/^.* \([0-9]* [A-Z][a-z]* .*\)/screenshot \1/"
'
cp "$fresh/home/anna/brisolux.png" "$work/brisolux-installed.png"
echo "screenshot copied to $work/brisolux-installed.png"

step "apt-get purge brisolux && apt-get autoremove --purge"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q brisolux && \
  DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -q' >"$work/remove.log" 2>&1 ||
  { tail -30 "$work/remove.log"; exit 1; }
grep -E '^(Removing brisolux|Purging configuration files for brisolux|[0-9]+ upgraded)' \
  "$work/remove.log"
tree_listing >"$work/after.txt"
if diff "$work/before.txt" "$work/after.txt" >"$work/leftovers.txt"; then
  echo "no leftovers: the file tree is as it was before the install ($(wc -l <"$work/before.txt") paths compared)"
else
  echo "LEFTOVERS after removal:"
  cat "$work/leftovers.txt"
  exit 1
fi

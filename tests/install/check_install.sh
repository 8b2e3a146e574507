#!/usr/bin/env bash
# Installs the build into a fresh folder and checks what a desktop expects of it: both programs,
# the menu entry, the icons, valid AppStream metadata, the host's D-Bus service file pointing at
# the installed host, and man pages that render without warnings.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
prefix=$scratch/usr
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

app=org.brisolux.Brisolux
expected=(
  bin/brisolux bin/brisolux-cli bin/quorva
  share/applications/$app.desktop
  share/metainfo/$app.metainfo.xml
  share/dbus-1/services/Quorva.Document.service
  share/man/man1/brisolux.1 share/man/man1/brisolux-cli.1 share/man/man1/quorva.1
  share/doc/brisolux/benutzerhandbuch.md share/doc/brisolux/paypal-export-heute.ini
  share/doc/brisolux/paypal-export-heute.csv
)
for size in 16 32 48 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$app.png"); done
for file in "${expected[@]}"; do [ -s "$prefix/$file" ] || fail "missing $file"; done
for program in brisolux brisolux-cli quorva; do [ -x "$prefix/bin/$program" ] || fail "$program not executable"; done

# Each icon is the size its folder names.
for size in 16 32 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  file "$icon" | grep -q "$size x $size" || fail "$icon is not $size x $size"
done
# Every picture the guide shows is installed beside it.
for image in $(grep -o 'images/[^)]*\.png' "$prefix/share/doc/brisolux/benutzerhandbuch.md" | sort -u); do
  [ -s "$prefix/share/doc/brisolux/$image" ] || fail "the guide shows $image, which is not installed"
done

appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate"
desktop=$prefix/share/applications/$app.desktop
grep -qx 'Categories=Office;Finance;' "$desktop" || fail "desktop entry categories"
for key in 'Name' 'Comment' 'Comment\[de\]' 'GenericName\[de\]'; do
  grep -q "^$key=." "$desktop" || fail "desktop entry lacks $key"
done
grep -q "^Icon=$app\$" "$desktop" || fail "desktop entry icon is not $app"
# "Open with" in a file manager: the entry takes one file and offers itself for CSV files.
grep -qx 'Exec=brisolux %f' "$desktop" || fail "desktop entry does not pass the chosen file"
grep -qx 'MimeType=text/csv;' "$desktop" || fail "desktop entry does not declare CSV files"

# The user service that scheduled jobs start the host with, running this prefix's quorva.
unit=$prefix/lib/systemd/user/quorva.service
[ -s "$unit" ] || fail "missing lib/systemd/user/quorva.service"
grep -q "^ExecStart=.*$prefix/bin/quorva serve " "$unit" || fail "the user unit does not run $prefix/bin/quorva"
grep -qx 'BusName=Quorva.Document' "$unit" || fail "the user unit does not name its bus name"
if command -v systemd-analyze >/dev/null; then
  verify=$(systemd-analyze verify "$unit" 2>&1) || fail "systemd-analyze verify: $verify"
fi

service=$prefix/share/dbus-1/services/Quorva.Document.service
grep -qx 'Name=Quorva.Document' "$service" || fail "service file name"
grep -q "^Exec=.*$prefix/bin/quorva serve " "$service" || fail "service file does not run $prefix/bin/quorva"

for page in brisolux brisolux-cli quorva; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page.1: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1" 2>/dev/null | grep -q '^NAME' ||
    fail "man page $page.1 does not render"
done

"$prefix/bin/quorva" --help | grep -q 'quorva serve BOOKS' || fail "installed quorva does not run"

if [ "$failures" -gt 0 ]; then
  echo "$failures install checks failed"
  exit 1
fi
echo "install tree at $prefix is complete"

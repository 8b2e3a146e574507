#!/usr/bin/env bash
# Makes the pictures of the user guide from the real windows (offscreen) and copies them into
# docs/images/, where docs/benutzerhandbuch.md shows them. Look at each before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug --target test_gui
made=build/debug/screenshots/guide
rm -rf "$made"
QT_QPA_PLATFORM=offscreen LC_ALL= \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  build/debug/tests/test_gui --gtest_filter='GuideFixture.*' --gtest_brief=1
mkdir -p docs/images
for image in $(grep -o 'images/[^)]*\.png' docs/benutzerhandbuch.md | sort -u); do
  cp "$made/${image#images/}" "docs/$image"
  echo "docs/$image"
done

#!/usr/bin/env bash
# Writes the guide's settings blocks (docs/*.ini) from the layouts' profiles, as the program's
# question writes them into a first-start settings file. The guide prints the activity block too;
# a test holds both to the files and the files to the profiles.
#
#   scripts/write-preset-blocks.sh [BUILD_FOLDER]   (build: build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tool=$PWD/$build/tests/support/brisolux-preset-block
"$tool" activity >docs/paypal-export-heute.ini
"$tool" monthly >docs/paypal-monatsauszug.ini
git diff --stat -- docs/*.ini

#!/usr/bin/env bash
# Installs what is needed, builds the sanitizer build and runs every test: once in the plain
# C.UTF-8 locale, then the locale-sensitive labels again under de_DE.UTF-8.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
LANG=C.UTF-8 ctest --preset debug
LANG=de_DE.UTF-8 ctest --preset debug -L 'text|import|posting|gui'

#!/usr/bin/env bash
# Installs what is needed, builds the release build and starts the program on demo books.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
echo "built: build/release/src/brisolux"

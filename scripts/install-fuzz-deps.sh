#!/usr/bin/env bash
# Installs what the "fuzz" preset needs on top of scripts/install-deps.sh: clang, its libFuzzer
# and sanitizer runtimes (libclang_rt.fuzzer, .asan, .ubsan), and llvm-symbolizer, which turns
# the addresses of a crash report into file and line. Debian 12 packages; the unversioned names
# follow Debian's default clang. Non-interactive and idempotent. Run as root (or with sudo).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/install-deps.sh" clang libclang-rt-dev llvm

# The preset links every target with these runtimes: fail here, not halfway through a build, when
# one is missing.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$scratch/probe" ||
  { echo "clang++ cannot link a fuzz target with AddressSanitizer and UBSan" >&2; exit 1; }

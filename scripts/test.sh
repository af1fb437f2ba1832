#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test; runs the fuzz targets briefly; then
# builds the logic alone (windows off) and runs its tests, which keeps the logic free of
# widget code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen

cmake --preset asan >/dev/null
cmake --build --preset asan -j2
ctest --preset asan -j2

# The fuzz targets (clang, libFuzzer), a few seconds each from the seed corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
for t in fuzz_exchange fuzz_parsers fuzz_official; do
  corpus=$(mktemp -d)
  ./build/fuzz/fuzz/$t -max_total_time=5 -seed=1 "$corpus" "fuzz/corpus/${t#fuzz_}" 2>&1 | tail -n 1
  rm -rf "$corpus"
done

cmake --preset nogui >/dev/null
cmake --build --preset nogui -j2
ctest --preset nogui -j2

# The Debian package: built, unpacked, started on an empty HOME, checked by lintian.
bash scripts/check_package.sh

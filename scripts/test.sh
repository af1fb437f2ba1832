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

# The fuzz targets (clang, libFuzzer), a few seconds each: from the seed corpus and what
# earlier runs on this machine found (kept under build/, never in the sources), with a fresh
# random seed each run. A failure prints libFuzzer's whole report; the input that failed is
# kept in build/fuzz/artifacts/.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
mkdir -p build/fuzz/artifacts
for t in fuzz_exchange fuzz_parsers fuzz_official; do
  found="build/fuzz/found/$t"
  mkdir -p "$found"
  log="build/fuzz/artifacts/$t.log"
  if ./build/fuzz/fuzz/$t -max_total_time=5 -seed=0 -artifact_prefix=build/fuzz/artifacts/ \
      "$found" "fuzz/corpus/${t#fuzz_}" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    cat "$log"
    echo "fuzz: $t failed; the input is in build/fuzz/artifacts/"
    exit 1
  fi
done

cmake --preset nogui >/dev/null
cmake --build --preset nogui -j2
ctest --preset nogui -j2

# The Debian package: built, unpacked, started on an empty HOME, checked by lintian.
bash scripts/check_package.sh

#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test; then builds the logic alone (windows
# off) and runs its tests, which keeps the logic free of widget code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset asan >/dev/null
cmake --build --preset asan -j2
ctest --preset asan -j2
cmake --preset nogui >/dev/null
cmake --build --preset nogui -j2
ctest --preset nogui -j2

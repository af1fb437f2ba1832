#!/usr/bin/env bash
# Builds the release preset and starts sanma. Without --data-dir the program uses the
# per-user data folder, seeded from the sample histories in data/DATA on first start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j2
exec ./build/release/bin/sanma "$@"

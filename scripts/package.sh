#!/usr/bin/env bash
# Builds the release preset and the Debian package: build/release/sanma_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j2
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/*.deb

#!/usr/bin/env bash
# Builds the optimised game and its Debian package: build/package/brightmill_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/package/brightmill_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIGHTMILL_TESTS=OFF -DBRIGHTMILL_BENCH=OFF
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/*.deb

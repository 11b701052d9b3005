#!/usr/bin/env bash
# Installs what is missing, builds Brightmill and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/brightmill "$@"

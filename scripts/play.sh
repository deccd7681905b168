#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to
# the game (e.g. --headless --frames 400 --fixed-dt 0.025).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target duckbrawl
exec ./build/app/duckbrawl "$@"

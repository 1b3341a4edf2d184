#!/usr/bin/env bash
# Builds the client and starts it. Extra arguments go to the client (for example
# --server HOST[:PORT] or --headless).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/app/morvane "$@"

#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test
# (unit, integration, golden-image and the smoke test under Xvfb), runs the audio tests under
# ThreadSanitizer, then builds the libFuzzer targets with clang and replays their committed
# corpora.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-format.sh
python3 scripts/check-layering.py

jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The audio threads under ThreadSanitizer; only their tests, to keep it quick.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_TSAN=ON
cmake --build build/tsan -j "$jobs" --target test_audio
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/audio/test_audio

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_FUZZ=ON -DMORVANE_TESTS=OFF
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

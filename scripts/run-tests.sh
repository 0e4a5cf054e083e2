#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: the normal build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, then the store fuzzer for a bounded
# time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
export QT_QPA_PLATFORM=offscreen
scripts/build.sh build
(cd build && ctest --output-on-failure -j2)
scripts/build.sh build-asan -DPLAVONA_SANITIZE=ON -DPLAVONA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j2)
if [[ -x scripts/fuzz-store.sh ]]; then
    scripts/fuzz-store.sh 120
fi

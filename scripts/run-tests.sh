#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: the normal build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, then the store fuzzer for a bounded
# time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
export QT_QPA_PLATFORM=offscreen
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

scripts/build.sh build
(cd build && ctest --output-on-failure -j2) | tee "$logs/normal.log"
scripts/build.sh build-asan -DPLAVONA_SANITIZE=ON -DPLAVONA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j2) | tee "$logs/asan.log"
if [[ -x scripts/fuzz-store.sh ]]; then
    scripts/fuzz-store.sh 120
fi

# One closing line over both test runs (ctest exits non-zero above on any failure).
count() { sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1"; }
read -r failed1 total1 < <(count "$logs/normal.log")
read -r failed2 total2 < <(count "$logs/asan.log")
skipped=$(cat "$logs/normal.log" "$logs/asan.log" | grep -c '\*\*\*Skipped' || true)
echo "Tests: $((total1 - failed1 + total2 - failed2 - skipped)) passed, $((failed1 + failed2)) failed, $skipped skipped"

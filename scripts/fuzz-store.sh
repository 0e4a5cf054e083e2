#!/usr/bin/env bash
# Builds the store's libFuzzer target with clang in build-fuzz and runs it for SECONDS (default
# 60); fails when the fuzzer finds a crash, a hang or a sanitizer report.
set -euo pipefail
seconds="${1:-60}"
cd "$(dirname "$0")/.."
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPLAVONA_FUZZ=ON -DPLAVONA_TESTS=OFF \
    -DPLAVONA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
ninja -C build-fuzz -j2 store_fuzzer
mkdir -p build-fuzz/store-corpus build-fuzz/store-crashes
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/fuzz/store_fuzzer -max_total_time="$seconds" -max_len=40000 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/store-crashes/ \
    build-fuzz/store-corpus

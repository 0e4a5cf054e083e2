#!/usr/bin/env bash
# Builds the libFuzzer targets of the store and of the library with clang in build-fuzz and runs
# each for SECONDS (default 60); fails when a fuzzer finds a crash, a hang or a sanitizer report.
set -euo pipefail
seconds="${1:-60}"
cd "$(dirname "$0")/.."
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPLAVONA_FUZZ=ON -DPLAVONA_TESTS=OFF \
    -DPLAVONA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
ninja -C build-fuzz -j2 store_fuzzer library_fuzzer
mkdir -p build-fuzz/store-corpus build-fuzz/store-crashes
# Inputs that once found a fault must stay harmless.
build-fuzz/fuzz/store_fuzzer fuzz/regressions/*
# Seeds: the sound store with a script of inserts, removals, searches and walks, and with a few
# patched bytes.
printf '\x00\x00\x00\x10\x00\x08\x20\x00\x01\x07\x00\x11\x00\x02\x15\x00\x03\x83\x04\x10\x00\x05\x03\x00' \
    > build-fuzz/store-corpus/seed-script
printf '\x00\x02\x21\x00\x00\x3f\x31\x20\x00\xff\x02\x15\x00\x03\x83\x00\x44\x00\x01\x22\x00' \
    > build-fuzz/store-corpus/seed-patched
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/fuzz/store_fuzzer -max_total_time="$seconds" -max_len=40000 -len_control=20 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/store-crashes/ \
    build-fuzz/store-corpus fuzz/regressions

# The library over damaged files: a few patched bytes of a sound library, and raw files.
mkdir -p build-fuzz/library-corpus build-fuzz/library-crashes
printf '\x00\x02\x28\x00\x00\x0d\x21\x00\x00\x00' > build-fuzz/library-corpus/seed-patched
printf '\x00\x01\x29\x00\x00\x03' > build-fuzz/library-corpus/seed-mark
# An import text (byte 0 is 2): one disc of two songs, then a disc without tracks.
printf '\x022-12345\r\nRock\r\nArtist,Title\r\nShop,9.99\r\n2\r\nOne,00:02:00,03:00:00\r\nTwo,03:02:00,04:00:00\r\n\r\n20\r\n\r\nNone,Silent\r\n,0.00\r\n0\r\n\r\n' \
    > build-fuzz/library-corpus/seed-import
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/fuzz/library_fuzzer -max_total_time="$seconds" -max_len=4000 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/library-crashes/ \
    build-fuzz/library-corpus

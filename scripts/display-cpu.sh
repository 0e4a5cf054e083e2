#!/bin/sh
# Share of a core that each display (star, wave, line) costs the player and the X server,
# measured over real timers on a virtual X display. Needs a build with -DPLAVONA_BENCH=ON
# (in build/, or in the folder $PLAVONA_BENCH_BUILD names).
# PLAVONA_BENCH_SECONDS sets the length of each run (10 s by default).
set -e
cd "$(dirname "$0")/.."
exec xvfb-run -a ${PLAVONA_BENCH_BUILD:-build}/bench/visuals_bench --benchmark_filter=CoreShare "$@"

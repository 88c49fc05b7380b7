#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the fuzz targets under fuzz/ with clang's libFuzzer (build/fuzz) and runs
# each from its fixed corpus in fuzz/corpus/<target>. The corpus in the repository is only read: new
# inputs go to a temporary folder. Prints the runs of each target; exits non-zero when a build fails
# or a target finds a crash (the crashing input is kept under build/fuzz/crashes).
#
# By default a run is reproducible: a fixed seed and a fixed number of inputs a target
# ($TAVOLIN_FUZZ_RUNS, 20,000), so the test script explores the same inputs on any machine, however
# fast; the time ($TAVOLIN_FUZZ_SECONDS or the argument, 120 s) is only a ceiling. For a longer hunt:
# TAVOLIN_FUZZ_RUNS=-1 TAVOLIN_FUZZ_SEED=0 scripts/fuzz.sh 300 (a seed of 0 draws a new one).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${TAVOLIN_FUZZ_SECONDS:-120}}
runs=${TAVOLIN_FUZZ_RUNS:-20000}
seed=${TAVOLIN_FUZZ_SEED:-1}
jobs=${TAVOLIN_JOBS:-$(nproc)}
out="$root/build/fuzz"
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/setup.sh installs it)"; exit 1; }
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
cmake --build "$out" -j "$jobs" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$out/crashes"
failed=0
for corpus in "$root"/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    scratch=$(mktemp -d)
    log="$out/$target.log"
    if TMPDIR="$scratch" "$out/fuzz_$target" "$scratch" "$corpus" -seed="$seed" -runs="$runs" -max_total_time="$seconds" -timeout=10 \
           -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$out/crashes/$target-" >"$log" 2>&1; then
        echo "fuzz: $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1), no crash"
    else
        echo "fuzz: $target FAILED (see $log)"; tail -20 "$log"; failed=1
    fi
    rm -rf "$scratch"
done
exit $failed

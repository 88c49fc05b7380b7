#!/usr/bin/env bash
# test.sh: installs what is missing, builds and runs every test twice: a release build, then a
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)
for kind in release asan; do
    echo "== $kind build"
    "$root/scripts/build.sh" "$kind" -DTAVOLIN_WERROR=ON
    echo "== $kind tests"
    ctest --test-dir "$root/build/$kind" -j "$jobs" --output-on-failure --timeout 300
done

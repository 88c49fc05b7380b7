#!/usr/bin/env bash
# test.sh: installs what is missing, builds and runs every test twice: a release build, then a
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer. Both stages always run, so one
# run shows both; exits non-zero when either failed.
#
# The two stages run at two local hours: the release suite with a time zone that puts local time in
# the small hours, the sanitizer suite with one that puts it mid-afternoon. A test that depends on the
# hour of the run (the "auto" look, day changes) fails in one of them whatever the hour of the run.
#
# Last, the fuzz targets of the readers of outside input run 20,000 inputs each, from their fixed
# corpus and a fixed seed, so every run explores the same inputs (scripts/fuzz.sh says how to hunt longer).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leak checks stay on for our code; the embedded JVM keeps a few allocations of its own to the end.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-jvm.supp
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=${TAVOLIN_JOBS:-$(nproc)}

# A POSIX zone "Etc/GMT-N" is N hours east of UTC. The offset that brings UTC hour u to local hour h.
zone_for_local_hour() {
    local h=$1 u off
    u=$(date -u +%-H)
    off=$(( (h - u + 36) % 24 - 12 ))   # -12 .. 11
    if [ "$off" -ge 0 ]; then echo "Etc/GMT-$off"; else echo "Etc/GMT+$(( -off ))"; fi
}

failed=()
for kind in release asan; do
    case "$kind" in
        release) zone=$(zone_for_local_hour 3) ;;
        asan)    zone=$(zone_for_local_hour 15) ;;
    esac
    echo "== $kind build"
    if ! "$root/scripts/build.sh" "$kind" -DTAVOLIN_WERROR=ON; then
        failed+=("$kind build"); continue
    fi
    echo "== $kind tests (TZ=$zone, local time $(TZ=$zone date +%H:%M))"
    if ! TZ=$zone ctest --test-dir "$root/build/$kind" -j "$jobs" --output-on-failure --timeout 300; then
        failed+=("$kind tests")
    fi
done

echo "== fuzz targets"
"$root/scripts/fuzz.sh" || failed+=("fuzz")

if [ ${#failed[@]} -gt 0 ]; then
    echo "== failed: ${failed[*]}"
    exit 1
fi
echo "== all stages passed"

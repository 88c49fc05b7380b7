#!/usr/bin/env bash
# build.sh <kind> [cmake args...]: configures and builds build/<kind> (release, asan or debug). The asan
# and debug kinds are debug builds of the game (DEBUG_TARGET: the debug log and debug GUI compiled in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}; shift || true
case "$kind" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DTAVOLIN_SANITIZE=ON -DTAVOLIN_BENCH=OFF -DTAVOLIN_DEBUG_TARGET=ON) ;;
    debug)   flags=(-DCMAKE_BUILD_TYPE=Debug -DTAVOLIN_DEBUG_TARGET=ON) ;;
    *) echo "build.sh: unknown build kind '$kind' (release, asan, debug)" >&2; exit 2 ;;
esac
# find_package(JNI) needs JAVA_HOME (without it, it fails or takes another installed JDK): the JDK of
# the javac on the path.
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
    export JAVA_HOME=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros,include_file_mtime
jobs=${TAVOLIN_JOBS:-$(nproc)}
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${flags[@]}" "$@" >/dev/null
cmake --build "$root/build/$kind" -j "$jobs"

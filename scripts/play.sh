#!/usr/bin/env bash
# play.sh [game options]: installs what is missing, builds and runs the game.
# --headless runs without a window (see tavolin --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release >/dev/null
exec "$root/build/release/app/tavolin" "$@"

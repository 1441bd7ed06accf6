#!/usr/bin/env bash
# Configures and builds into the folder given (default: build), passing any
# further arguments to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

# Paths below the checkout are hashed relative to it, so every clone shares
# the compiler cache.
export CCACHE_BASEDIR="$PWD"

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

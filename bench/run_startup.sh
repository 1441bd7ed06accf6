#!/usr/bin/env bash
# Start-up time to first frame and peak memory: corvane beside the smallest
# Qt Quick window, same flags, same run.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-15}
# The same folder as the connect bench, which needs the tests' core lab;
# only the three programs timed here are built.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCH=ON -DCORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build-bench --target corvane bench_startup bench_minimal_window

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Signed out and pointed at a closed loopback port: nothing leaves the machine.
cat >"$work/service.json" <<JSON
{"domains": ["corvane.test", "corvane-mirror.test", "corvane-backup.test"],
 "hosts": {"api.corvane.test": "127.0.0.1:9", "corvane.test": "127.0.0.1:9",
           "api.corvane-mirror.test": "127.0.0.1:9", "corvane-mirror.test": "127.0.0.1:9",
           "api.corvane-backup.test": "127.0.0.1:9", "corvane-backup.test": "127.0.0.1:9"},
 "probes": [{"address": "127.0.0.1", "port": 9, "path": "/generate_204", "host": "probe.test"}]}
JSON
export CORVANE_DEV_SERVICE="$work/service.json" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} CORVANE_CLOSE_AFTER_FIRST_FRAME=1

build-bench/bench/bench_startup "$runs" build-bench/bench/bench_minimal_window build-bench/host/corvane

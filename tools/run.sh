#!/usr/bin/env bash
# Installs what is missing, builds and starts the client.
#
# Without a real service configured (CORVANE_DEV_SERVICE unset) it runs the
# whole product on loopback: the demo service, a VLESS server (Debian's
# v2ray) with a sink answering the connectivity probe, and the client with
# the v2ray stand-in as its core. Sign in as demo@corvane.test with the code
# 123456, or as the staff account admin@corvane.test with 654321 for the
# administration panel. Run as root, all of it runs inside a fresh network namespace that
# holds only loopback, so nothing can leave the machine; `--desktop` skips
# the namespace for a person at a real desktop (the client then sets this
# desktop's proxy while connected, as the product does).
#
# Usage: tools/run.sh [--desktop] [client arguments…]
set -euo pipefail
cd "$(dirname "$0")/.."

use_namespace=yes
client_args=()
for argument in "$@"; do
    if [[ "$argument" == --desktop ]]; then
        use_namespace=no
    else
        client_args+=("$argument")
    fi
done

build_dir=build
if [[ "${CORVANE_RUN_INSIDE:-}" != 1 ]]; then
    tools/install-deps.sh
    export CCACHE_BASEDIR="$PWD"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=ON >/dev/null
    cmake --build "$build_dir" -j "$(nproc)" --target corvane corvane-demo-service corvane-demo-lab

    if [[ -z "${CORVANE_DEV_SERVICE:-}" && "$use_namespace" == yes ]]; then
        if [[ "$(id -u)" == 0 ]] && command -v unshare >/dev/null; then
            echo "Running inside a loopback-only network namespace (--desktop runs without one)."
            CORVANE_RUN_INSIDE=1 exec unshare -n -- "$0" "$@"
        fi
        echo "Not root: running without a network namespace; the demo still uses loopback only."
    fi
else
    ip link set lo up
fi

lab_pid=""
cleanup() {
    if [[ -n "$lab_pid" ]]; then
        kill "$lab_pid" 2>/dev/null || true
        wait "$lab_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [[ -z "${CORVANE_DEV_SERVICE:-}" ]]; then
    state_dir=$(mktemp -d)
    export CORVANE_DEV_SERVICE="$state_dir/service.json"
    "$build_dir/tools/demo-lab/corvane-demo-lab" --seed tests/fixtures/demo/seed.json \
        --demo-service "$build_dir/tools/demo-service/corvane-demo-service" \
        --core-dir "$build_dir/host/xray" --print-config "$CORVANE_DEV_SERVICE" >"$state_dir/demo.log" 2>&1 &
    lab_pid=$!
    for _ in $(seq 200); do
        [[ -s "$CORVANE_DEV_SERVICE" ]] && break
        kill -0 "$lab_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -s "$CORVANE_DEV_SERVICE" ]]; then
        echo "The demo did not start:" >&2
        cat "$state_dir/demo.log" >&2
        exit 1
    fi
    echo "Demo ready: sign in as demo@corvane.test with the code 123456."
    echo "Codes for other addresses appear in $state_dir/demo.log"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # No desktop here: show that it starts, on a virtual screen, and keep a picture of it.
    echo "No display found; running on a virtual screen and saving $build_dir/corvane-screenshot.png"
    CORVANE_CLOSE_AFTER_FIRST_FRAME=1 CORVANE_SCREENSHOT="$PWD/$build_dir/corvane-screenshot.png" \
        xvfb-run -a -s "-screen 0 1600x900x24" "$build_dir/host/corvane" "${client_args[@]}"
else
    "$build_dir/host/corvane" "${client_args[@]}"
fi

#!/usr/bin/env bash
# Installs what is missing, builds and starts the client. Without a real
# service configured (CORVANE_DEV_SERVICE unset) it first starts the demo
# service on loopback and points the client at it; the demo account is
# demo@corvane.test with the code 123456.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF

demo_pid=""
cleanup() {
    if [[ -n "$demo_pid" ]]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [[ -z "${CORVANE_DEV_SERVICE:-}" ]]; then
    state_dir=$(mktemp -d)
    export CORVANE_DEV_SERVICE="$state_dir/service.json"
    build/tools/demo-service/corvane-demo-service --seed tests/fixtures/demo/seed.json --port 0 \
        --print-config "$CORVANE_DEV_SERVICE" >"$state_dir/demo-service.log" 2>&1 &
    demo_pid=$!
    for _ in $(seq 100); do
        [[ -s "$CORVANE_DEV_SERVICE" ]] && break
        sleep 0.05
    done
    echo "Demo service: $(head -n1 "$state_dir/demo-service.log"); sign in as demo@corvane.test with code 123456."
    echo "Codes for other addresses appear in $state_dir/demo-service.log"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # No desktop here: show that it starts, on a virtual screen, and keep a picture of it.
    echo "No display found; running on a virtual screen and saving build/corvane-screenshot.png"
    CORVANE_CLOSE_AFTER_FIRST_FRAME=1 CORVANE_SCREENSHOT="$PWD/build/corvane-screenshot.png" \
        xvfb-run -a -s "-screen 0 1600x900x24" build/host/corvane "$@"
else
    build/host/corvane "$@"
fi

#!/usr/bin/env bash
# Pictures of the real interface as a user sees it: builds what is needed,
# then drives the client through its screens on a virtual screen against the
# demo service on loopback and saves PNGs under build/screenshots/ (both
# window sizes for every step). Each screen's driver is a test under
# tests/qml/ that saves pictures when CORVANE_SCREENSHOT_DIR is set; add a
# screen by adding its driver to DRIVERS. The main screens (SCALED) are
# pictured once more at a display scale of 150 % under build/screenshots/150/.
#
# Usage: tools/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
out="$PWD/build/screenshots"
DRIVERS=(tst_login_screen tst_home_screen tst_settings_screen tst_support_screen tst_referral_corp_screens
    tst_direct_apps_screen tst_admin_screen tst_admin_users_screen tst_admin_desk_screen tst_keyboard_navigation)
SCALED=(tst_login_screen tst_home_screen tst_settings_screen)

tools/install-deps.sh
if [[ ! -f "$build_dir/build.ninja" ]]; then
    cmake -S . -B "$build_dir" -G Ninja
fi
ninja -C "$build_dir" -j2 corvane-demo-service "${DRIVERS[@]}"

mkdir -p "$out"
status=0
for driver in "${DRIVERS[@]}"; do
    echo "screenshots: $driver"
    # xcb on a virtual screen with GL, as on a desktop; the driver starts and
    # ends the demo service itself.
    if ! CORVANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1600x900x24" "$build_dir/tests/$driver" -o -,txt; then
        echo "screenshots: $driver failed" >&2
        status=1
    fi
done
for driver in "${SCALED[@]}"; do
    echo "screenshots at 150 %: $driver"
    if ! CORVANE_SCREENSHOT_DIR="$out/150" QT_SCALE_FACTOR=1.5 QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 2400x1350x24" "$build_dir/tests/$driver" -o -,txt; then
        echo "screenshots: $driver at 150 % failed" >&2
        status=1
    fi
done
ls -1 "$out"/*.png "$out"/150/*.png 2>/dev/null || true
exit "$status"

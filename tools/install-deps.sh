#!/usr/bin/env bash
# Installs the Debian 12 packages Corvane builds, runs and tests with.
# Quick when everything is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git
    qt6-base-dev qt6-declarative-dev qt6-httpserver-dev qt6-svg-dev qt6-shadertools-dev
    qcoro-qt6-dev nlohmann-json3-dev qtkeychain-qt6-dev libgl-dev
    qt6-qpa-plugins qt6-image-formats-plugins
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes qml6-module-qtquick-window qml6-module-qtquick-templates
    qml6-module-qtquick-dialogs qml6-module-qtqml qml6-module-qtqml-models
    qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qt-labs-platform qml6-module-qtcore
    fonts-noto-color-emoji xvfb xauth libgl1-mesa-dri
    python3-fonttools python3-brotli librsvg2-bin
    libbenchmark-dev
    v2ray openssl iproute2
    dpkg-dev debootstrap desktop-file-utils
    clang libclang-rt-14-dev python3
)

# The interface's fonts and flags are built from npm packages; a Node.js
# from elsewhere that brings its own npm is fine too.
if ! command -v npm >/dev/null; then
    PACKAGES+=(nodejs npm)
fi

# One query for all of them: a query per package costs seconds on every run.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" && $(NF-2) == "install" { print $1 }' || true)
missing=()
for package in "${PACKAGES[@]}"; do
    if ! grep -qx -- "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

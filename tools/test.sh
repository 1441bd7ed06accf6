#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure --timeout 300 -j 2

# The Debian package, installed, run and removed on a fresh Debian 12; it
# needs root (debootstrap, chroot, a loopback-only network namespace), as the
# end-to-end tests do.
if [[ "$(id -u)" == 0 ]]; then
    tools/package-check.sh
else
    echo "Not root: the package check (tools/package-check.sh) is skipped."
fi

# A short run of every fuzz target: enough to catch a parser that crashes on
# the first mutations of its seeds.
tools/fuzz.sh 20

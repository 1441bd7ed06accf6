#!/usr/bin/env bash
# Builds the Debian package and checks it the way a user meets it:
#   1. its file list, its dependencies (no -dev package) and its desktop entry;
#   2. installed with apt on a fresh Debian 12 (a minimal chroot made here,
#      Recommends left out), every library the binaries need is there;
#   3. inside a network namespace holding only loopback: the installed client
#      shows its first frame on a virtual screen against the demo service;
#      the installed tool connects through Debian's v2ray (the only core
#      there) to the demo's VLESS server, and refuses a REALITY link before
#      any core starts;
#   4. removing the package, with a tool session still connected and again
#      after one was killed, leaves no running core, no pointed proxy and no
#      journal behind.
# Needs root (debootstrap, chroot, unshare). The chroot's base is kept in
# $CORVANE_PACKAGE_CACHE (default /var/cache/corvane-package-check); only
# apt talks to Debian's mirror, everything else stays on loopback.
#
# Usage: tools/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "$(id -u)" != 0 ]]; then
    echo "tools/package-check.sh needs root (debootstrap, chroot, unshare)" >&2
    exit 1
fi

fail() {
    echo "package check FAILED: $*" >&2
    exit 1
}
step() { echo "== $*"; }

build_dir=build-package

# The checks that run programs: called by the script itself inside a network
# namespace that holds only loopback, with the chroot made below.
on_loopback() {
    root=$CORVANE_PACKAGE_CHECK_ROOT
    work=$CORVANE_PACKAGE_CHECK_WORK
    local journal=$root/home/tester/.local/share/Corvane/Corvane/system-proxy-journal.json
    ip link set lo up

    # A command as the user, pointed at the demo service.
    as_user() {
        chroot "$root" runuser -u tester -- env -i PATH=/usr/bin:/bin HOME=/home/tester LANG=C.UTF-8 \
            CORVANE_DEV_SERVICE=/tmp/service.json "$@"
    }
    # The same in a desktop session of its own (a GNOME one, so the client
    # sets the proxy through gsettings; dconf keeps the setting from one
    # session to the next).
    as_tester() { as_user XDG_CURRENT_DESKTOP=GNOME dbus-run-session -- "$@"; }
    proxy_mode() { as_tester gsettings get org.gnome.system.proxy mode; }
    # The PIDs of a program of the chroot's /usr/bin that are running.
    running() {
        local exe pid
        for exe in /proc/[0-9]*/exe; do
            if [[ "$(readlink "$exe" 2>/dev/null)" == "$root/usr/bin/$1" ]]; then
                pid=${exe#/proc/}
                echo "${pid%/exe}"
            fi
        done
    }

    "$build_dir/tools/demo-lab/corvane-demo-lab" --seed tests/fixtures/demo/seed.json \
        --demo-service "$build_dir/tools/demo-service/corvane-demo-service" \
        --core-dir "$work/lab-core" --print-config "$root/tmp/service.json" >"$work/demo-lab.log" 2>&1 &
    lab_pid=$!
    trap 'kill $lab_pid 2>/dev/null || true; wait $lab_pid 2>/dev/null || true' EXIT
    for _ in $(seq 200); do
        [[ -s "$root/tmp/service.json" ]] && break
        sleep 0.05
    done
    [[ -s "$root/tmp/service.json" ]] || { cat "$work/demo-lab.log" >&2; fail "the demo did not start"; }
    chmod 644 "$root/tmp/service.json"
    local link
    link=$(sed -n 's/^VLESS link: //p' "$work/demo-lab.log")
    [[ -n "$link" ]] || fail "the demo printed no VLESS link"

    step "the installed client: first frame on a virtual screen"
    as_user CORVANE_CLOSE_AFTER_FIRST_FRAME=1 CORVANE_SCREENSHOT=/tmp/first-frame.png \
        xvfb-run -a -s "-screen 0 1280x800x24" corvane >"$work/client.log" 2>&1 ||
        { cat "$work/client.log" >&2; fail "the installed client did not run"; }
    grep -q "corvane: first page LoginScreen" "$work/client.log" ||
        { cat "$work/client.log" >&2; fail "no first frame of the sign-in page"; }
    cp "$root/tmp/first-frame.png" "$build_dir/package-first-frame.png"
    [[ $(stat -c %s "$build_dir/package-first-frame.png") -gt 20000 ]] || fail "the first frame is (nearly) empty"
    grep -h "first frame after" "$work/client.log"

    step "only v2ray there, its data put where the README says"
    cp "$work/lab-core/geoip.dat" "$work/lab-core/geosite.dat" "$root/usr/lib/corvane/xray/"
    [[ "$(proxy_mode)" == "'none'" ]] || fail "the proxy was not off to begin with"
    local reality="vless://0b5e7c2a-9d41-4f3e-8a6b-1c2d3e4f5a6b@127.0.0.1:9?type=tcp&security=reality&pbk=key&sid=ab"
    if as_tester corvane-tool connect --once "$reality" >"$work/reality.log" 2>&1; then
        fail "a REALITY link connected through v2ray"
    fi
    grep -q "нужно VPN-ядро Xray (REALITY), а установлено только v2ray" "$work/reality.log" ||
        { cat "$work/reality.log" >&2; fail "no plain refusal of the REALITY link"; }
    [[ -z "$(running v2ray)" ]] || fail "a core started for the REALITY link"

    local session
    connect_and_wait() {
        as_tester corvane-tool connect "$link" >"$work/session.log" 2>&1 &
        session=$!
        for _ in $(seq 300); do
            grep -q "probe through 127.0.0.1:10809: " "$work/session.log" && break
            sleep 0.1
        done
        grep -q "probe through 127.0.0.1:10809: ok" "$work/session.log" ||
            { cat "$work/session.log" >&2; fail "the tool did not connect through v2ray"; }
        [[ -n "$(running v2ray)" ]] || fail "no core runs while connected"
        [[ "$(proxy_mode)" == "'manual'" ]] || fail "the proxy does not point at the core"
        [[ -f "$journal" ]] || fail "no journal while connected"
    }
    removed_cleanly() {
        in_root dpkg -r corvane >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg -r failed"; }
        [[ ! -e "$root/usr/bin/corvane" ]] || fail "the client is still installed"
        [[ -z "$(running v2ray)" ]] || fail "a core outlived the package ($1)"
        [[ ! -f "$journal" ]] || fail "the journal outlived the package ($1)"
        [[ "$(proxy_mode)" == "'none'" ]] || fail "the proxy still points at the core ($1)"
    }

    step "removal with a session connected"
    connect_and_wait
    removed_cleanly "a connected session"
    wait "$session" || true
    grep -q "status: disconnected" "$work/session.log" || fail "the session did not disconnect the orderly way"

    step "removal after a session was killed"
    in_root dpkg -i /tmp/corvane.deb >/dev/null
    connect_and_wait
    # shellcheck disable=SC2046
    kill -KILL $(running corvane-tool)
    wait "$session" || true
    [[ -n "$(running v2ray)" ]] || fail "the core did not outlive the killed session"
    [[ -f "$journal" ]] || fail "the killed session left no journal"
    removed_cleanly "a killed session"
}

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

if [[ "${1:-}" == --on-loopback ]]; then
    on_loopback
    exit 0
fi

cache=${CORVANE_PACKAGE_CACHE:-/var/cache/corvane-package-check}
base=$cache/bookworm-minbase.tar

tools/install-deps.sh
export CCACHE_BASEDIR="$PWD"

step "building the package"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCORVANE_BUILD_TESTS=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target corvane corvane-tool corvane-demo-service corvane-demo-lab
rm -f "$build_dir"/corvane_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
debs=("$build_dir"/corvane_*_amd64.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "expected one corvane_<version>_amd64.deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
version_name=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
build_number=$(sed -n 's/^CORVANE_BUILD_NUMBER:STRING=//p' "$build_dir/CMakeCache.txt")
[[ "$version" == "$version_name+$build_number" ]] || fail "package version $version, expected $version_name+$build_number"
[[ "$(basename "$deb")" == "corvane_${version}_amd64.deb" ]] || fail "file name $(basename "$deb")"
echo "$deb"

step "file list"
expected_files=(
    ./usr/bin/corvane
    ./usr/bin/corvane-tool
    ./usr/lib/corvane/libapp.so
    ./usr/lib/corvane/qml/Corvane/app.qmltypes
    ./usr/lib/corvane/qml/Corvane/qmldir
    ./usr/share/applications/corvane.desktop
    ./usr/share/icons/hicolor/256x256/apps/corvane.png
)
actual_files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(printf '%s\n' "${expected_files[@]}" | sort)
if [[ "$actual_files" != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual_files") >&2 || true
    fail "the package's files differ from the list above (< expected, > packaged)"
fi
grep -q ' \./usr/lib/corvane/xray/$' <<<"$(dpkg-deb -c "$deb")" || fail "no folder for an Xray release"
dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/bin\/./ && $1 != "-rwxr-xr-x" { bad = 1 } END { exit bad }' ||
    fail "an executable is not rwxr-xr-x"

step "dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 libqt6network6 libqt6widgets6 \
    libqt6keychain1 qml6-module-qtquick qml6-module-qtquick-shapes; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
if grep -Eq -- '-dev( |,|$)' <<<"$depends"; then
    fail "Depends names a -dev package"
fi
[[ "$(dpkg-deb -f "$deb" Suggests)" == *v2ray* ]] || fail "v2ray is not suggested"
work=$(mktemp -d /var/tmp/corvane-package-check.XXXXXX)
root=$work/root
mounted=()
cleanup() {
    # Whatever the chroot still runs (a core the checks failed to see end).
    for exe in /proc/[0-9]*/exe; do
        if [[ "$(readlink "$exe" 2>/dev/null)" == "$root"/* ]]; then
            pid=${exe#/proc/}
            kill -KILL "${pid%/exe}" 2>/dev/null || true
        fi
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/corvane.desktop"
dpkg-deb -e "$deb" "$work/control"
[[ -x "$work/control/prerm" ]] || fail "no prerm script"

step "a fresh Debian 12"
if [[ ! -f "$base" ]]; then
    mkdir -p "$cache"
    rm -rf "$cache/root.new"
    debootstrap --variant=minbase bookworm "$cache/root.new" http://deb.debian.org/debian >"$cache/debootstrap.log" 2>&1 ||
        fail "debootstrap failed; see $cache/debootstrap.log"
    tar -C "$cache/root.new" -cf "$base.new" .
    mv "$base.new" "$base"
    rm -rf "$cache/root.new"
fi
mkdir -p "$root"
tar -C "$root" -xf "$base"

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Downloaded packages are kept between runs; the system they go into is new.
mkdir -p "$cache/archives/partial"
mount --bind "$cache/archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
cp "$deb" "$root/tmp/corvane.deb"
in_root apt-get -o Acquire::Retries=3 update -qq
in_root apt-get -o Acquire::Retries=3 install -y -qq --no-install-recommends /tmp/corvane.deb >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt could not install the package"; }
for program in corvane corvane-tool; do
    if in_root ldd "/usr/bin/$program" | grep 'not found'; then
        fail "$program misses libraries"
    fi
done
grep -q ' => /usr/bin/../lib/corvane/libapp.so ' <<<"$(in_root ldd /usr/bin/corvane)" ||
    fail "corvane does not load the packaged library"

step "helpers of the checks (not of the package)"
in_root apt-get -o Acquire::Retries=3 install -y -qq --no-install-recommends xvfb xauth dbus dbus-user-session dconf-service \
    dconf-gsettings-backend libglib2.0-bin gsettings-desktop-schemas v2ray procps >"$work/apt-helpers.log" 2>&1 ||
    { cat "$work/apt-helpers.log" >&2; fail "apt could not install the helpers"; }
in_root useradd --create-home --shell /bin/sh tester

step "running on loopback only"
CORVANE_PACKAGE_CHECK_ROOT=$root CORVANE_PACKAGE_CHECK_WORK=$work unshare -n -- "$0" --on-loopback
step "package check passed: $(basename "$deb")"

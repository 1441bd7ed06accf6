#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each for the
# given time: tools/fuzz.sh [seconds-per-target] [target...]. Fails on any
# crash, leak or time-out; prints the executions of every target. Inputs
# that failed are kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

ALL_TARGETS=(fuzz_server_link fuzz_xray_config fuzz_subscription_body fuzz_api_records fuzz_dates
    fuzz_core_output fuzz_scrub fuzz_installed_apps)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]} > 0)) || targets=("${ALL_TARGETS[@]}")

tools/install-deps.sh
export CCACHE_BASEDIR=$PWD
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANE_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF >/dev/null
ninja -C build-fuzz -j2 "${targets[@]}"

# Seeds come from the tests' fixtures each time; what the runs discover
# stays in the corpus folder between runs.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
python3 fuzz/make_seeds.py "$seeds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Targets make their temporary folders here, never elsewhere.
export TMPDIR=$seeds

dictionary_of() {
    case $1 in
    fuzz_server_link | fuzz_xray_config | fuzz_subscription_body) echo share_link ;;
    fuzz_api_records | fuzz_installed_apps) echo json ;;
    fuzz_dates) echo dates ;;
    fuzz_core_output) echo core_output ;;
    fuzz_scrub) echo scrub ;;
    esac
}

failed=()
summary=()
for target in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$target
    findings=build-fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    cp -n "$seeds/$target"/* "$corpus"/ 2>/dev/null || true
    log=build-fuzz/findings/$target.log
    echo "== $target: ${seconds}s"
    status=0
    build-fuzz/fuzz/"$target" "$corpus" -dict="fuzz/dictionaries/$(dictionary_of "$target").dict" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    summary+=("$target: ${runs:-?} executions in ${seconds}s")
    if ((status != 0)); then
        failed+=("$target")
        tail -n 40 "$log"
    fi
done

printf '%s\n' "${summary[@]}"
if ((${#failed[@]} > 0)); then
    echo "Failed: ${failed[*]} (inputs in build-fuzz/findings/)"
    exit 1
fi

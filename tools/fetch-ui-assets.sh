#!/usr/bin/env bash
# Builds the interface's fonts and flag pictures from their npm packages:
#   OUT/fonts/Onest-<weight>.ttf, OUT/fonts/Unbounded-<weight>.ttf
#   OUT/flags/<code>.png and OUT/ui_assets.qrc listing all of them.
# The packages are installed once into a cache outside the work tree
# (CORVANE_UI_ASSETS_CACHE, default ~/.cache/corvane/ui-assets); after that it
# runs offline and returns at once while its outputs are up to date.
#
# Usage: tools/fetch-ui-assets.sh OUT_DIR
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 OUT_DIR" >&2
    exit 2
fi
out=$(realpath -m "$1")
cache="${CORVANE_UI_ASSETS_CACHE:-$HOME/.cache/corvane/ui-assets}"
script="$(realpath "$0")"

# Exact versions: the pictures and metrics must not change under a rebuild.
packages=("@fontsource/onest@5.3.1" "@fontsource/unbounded@5.3.0" "flag-icons@7.6.0")
onest_weights=(400 500 600 700)
unbounded_weights=(600 700 800)
# Width × height of the flag pictures: 4:3 as drawn, large enough for 2× screens.
flag_size=(96 72)

fail() {
    echo "fetch-ui-assets: $*" >&2
    exit 1
}

stamp="$out/.stamp"
wanted="${packages[*]} ${onest_weights[*]} ${unbounded_weights[*]} ${flag_size[*]}"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$wanted" && "$stamp" -nt "$script" && -f "$out/ui_assets.qrc" ]]; then
    exit 0
fi

# Built once per package set and script version into the cache; every build
# directory copies from there.
key=$( (echo "$wanted"; cat "$script") | sha256sum | cut -c1-16)
built="$cache/built/$key"
publish() {
    rm -rf "$out/fonts" "$out/flags"
    mkdir -p "$out"
    cp -r "$built/fonts" "$built/flags" "$built/ui_assets.qrc" "$out/"
    echo "$wanted" >"$stamp"
}
if [[ -f "$built/ui_assets.qrc" ]]; then
    publish
    exit 0
fi

# Build directories configured side by side build one at a time.
mkdir -p "$cache/built"
exec 9>"$cache/.lock"
flock 9
if [[ -f "$built/ui_assets.qrc" ]]; then
    publish
    exit 0
fi

for tool in npm rsvg-convert /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; run tools/install-deps.sh"
done
/usr/bin/python3 -c 'import fontTools.merge, brotli' 2>/dev/null \
    || fail "python3-fonttools and python3-brotli are missing; run tools/install-deps.sh"

modules="$cache/node_modules"
installed="$cache/.installed"
if [[ ! -f "$installed" || "$(cat "$installed")" != "${packages[*]}" ]]; then
    echo "fetch-ui-assets: installing ${packages[*]} into $cache"
    mkdir -p "$cache"
    [[ -f "$cache/package.json" ]] || echo '{"name":"corvane-ui-assets","private":true}' >"$cache/package.json"
    npm install --prefix "$cache" --no-save --no-audit --no-fund --ignore-scripts --fetch-retries=1 \
        --fetch-timeout=30000 "${packages[@]}" >&2 \
        || fail "npm install failed (no registry reachable and no cache in $cache?)"
    echo "${packages[*]}" >"$installed"
fi

# Built aside and moved in whole, so an interrupted run leaves nothing half made.
work=$(mktemp -d "$cache/built/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fonts" "$work/flags"

# fontsource ships each script as its own subset (the Cyrillic one has no
# Latin letters or digits); one file per weight holding both is what renders.
merge_family() {
    local package="$1" family="$2" prefix="$3"
    shift 3
    local weight
    for weight in "$@"; do
        local files="$modules/@fontsource/$package/files"
        local latin="$files/$prefix-latin-$weight-normal.woff2"
        local cyrillic="$files/$prefix-cyrillic-$weight-normal.woff2"
        [[ -f "$latin" && -f "$cyrillic" ]] || fail "no $family $weight subsets in $files"
        /usr/bin/python3 - "$latin" "$cyrillic" "$work/fonts/$family-$weight.ttf" <<'PY' || fail "merging $family $weight failed"
import sys, tempfile, os
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

sources, target = sys.argv[1:3], sys.argv[3]
with tempfile.TemporaryDirectory() as tmp:
    plain = []
    for i, path in enumerate(sources):
        font = TTFont(path)
        font.flavor = None
        name = os.path.join(tmp, f"{i}.ttf")
        font.save(name)
        plain.append(name)
    merged = Merger().merge(plain)
    merged.save(target)
PY
    done
}
merge_family onest Onest onest "${onest_weights[@]}"
merge_family unbounded Unbounded unbounded "${unbounded_weights[@]}"

flags="$modules/flag-icons/flags/4x3"
[[ -d "$flags" ]] || fail "no flag pictures in $flags"
for svg in "$flags"/*.svg; do
    code=$(basename "$svg" .svg)
    # Only two-letter country codes are reachable from a flag emoji.
    [[ "$code" =~ ^[a-z]{2}$ ]] || continue
    rsvg-convert --width "${flag_size[0]}" --height "${flag_size[1]}" --format png \
        --output "$work/flags/$code.png" "$svg" || fail "could not render $svg"
done

{
    echo '<RCC>'
    echo '  <qresource prefix="/assets">'
    (cd "$work" && find fonts flags -type f -printf '%p\n' | sort | sed 's|.*|    <file>&</file>|')
    echo '  </qresource>'
    echo '</RCC>'
} >"$work/ui_assets.qrc"
echo "fetch-ui-assets: built $(ls "$work/fonts" | wc -l) fonts and $(ls "$work/flags" | wc -l) flags" >&2
mv -T "$work" "$built"
publish

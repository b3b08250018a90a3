#!/usr/bin/env bash
# Builds the Debian package from a Release build into BUILD_DIR (default: build-package) and
# checks it: lintian reports no error, appstreamcli validates the metainfo and the installed
# tree (desktop entry, icons), and the screenshot the metainfo names is the picture kept in
# packaging/screenshots/ with the size it gives. The symbols go into quorvane-dbgsym (.ddeb);
# the program in the .deb is stripped. JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-package}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian's own compiler and linker flags: -g for the dbgsym package, and the hardening.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
echo "== package: Release build in $build_dir"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DZUK_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build_dir" -j "$jobs"

rm -f "$build_dir"/quorvane*.deb "$build_dir"/quorvane*.ddeb
# the time stamps of the package's files: the last commit's, so a rebuild gives the same files
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/quorvane_*.deb)
echo "== package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends Installed-Size

echo "== package: lintian"
lintian --fail-on error "$deb"

echo "== package: appstreamcli"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml)
# No network here: the validator does not fetch the screenshot; the check below stands in.
appstreamcli validate --no-net "$metainfo"
appstreamcli validate-tree --no-net "$tree"

# The screenshot is published under the name it has in packaging/screenshots/; the width and
# height the metainfo gives are those of that picture (a PNG's IHDR: bytes 16-23).
grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo" |
  while IFS= read -r image; do
    width=$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$image")
    height=$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$image")
    png=packaging/screenshots/$(basename "${image##*>}")
    [ -f "$png" ] || { echo "no screenshot $png for ${image##*>}" >&2; exit 1; }
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$width" ] && [ "$h" = "$height" ] ||
      { echo "$png is ${w}x$h, the metainfo says ${width}x$height" >&2; exit 1; }
    echo "screenshot $png: ${w}x$h"
  done

# The program in the package is stripped and its symbols are in the dbgsym package.
file -L "$tree/usr/bin/quorvane" | grep -q ', stripped' || { echo "quorvane is not stripped" >&2; exit 1; }
ls "$build_dir"/quorvane-dbgsym_*.ddeb
echo "== package: good"

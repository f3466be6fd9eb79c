#!/usr/bin/env bash
# Builds the Qt kit that STGPANEL.EXE is cross-built with: Debian's own qt6-base source (the
# host's version, whose tools a cross build runs), with Debian's security patches, built for
# 64-bit Windows with mingw-w64 (posix threads) and installed into a cache folder outside
# the clone, named by Qt's version, the target and a hash of this recipe. A kit that is
# there and whole is reused. The source comes through apt with a private configuration:
# nothing here changes the machine's apt sources.
#
# usage: build-qt-kit.sh                 build the kit unless it is there; print its folder last
#        build-qt-kit.sh --print-dir     print the kit's folder only (built or not)
#        build-qt-kit.sh --print-recipe  print what the kit is made of, for the note that goes
#                                        with it to the users
# JOBS sets the build's parallel jobs (default: every core); XDG_CACHE_HOME the cache.
set -euo pipefail

readonly qt_version=6.4.2
readonly source_package=qt6-base
readonly source_version=6.4.2+dfsg-10
readonly source_archive="http://deb.debian.org/debian bookworm main"
# Where the version is kept once bookworm moves on.
readonly fallback_archive="http://snapshot.debian.org/archive/debian/20250520T000000Z bookworm main"
readonly target=x86_64-w64-mingw32
# Debian's fixes of security faults; the package's other patches are for Linux packaging
# and other processors.
readonly security_patches=(cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff
                           cve-2023-24607.patch)
readonly host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
# What the panel needs of Qt: Core, Gui, Widgets and the Windows platform and style plugins.
# Direct2D stays on: the Windows platform plugin's DirectWrite font database needs it. The
# source package has no wintab, so tablet events are off.
readonly configure_options=(
  -xplatform win32-g++ -qt-host-path /usr -release -shared -opensource -confirm-license
  -nomake tests -nomake examples -no-dbus -no-opengl -no-icu -no-pkg-config
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-doubleconversion
  -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml -no-feature-tabletevent -no-feature-vulkan)

here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../cmake/mingw64.cmake
compiler=$target-g++-posix

fail() {
  echo "build-qt-kit: FAILED: $*" >&2
  exit 1
}

# The recipe: what the kit is made of and how, the toolchain file and the cross compiler's
# version. A change to how this script lays the kit out raises the revision.
readonly recipe_revision=1
command -v "$compiler" >/dev/null ||
  fail "no $compiler: install g++-mingw-w64-x86-64-posix (scripts/install-deps.sh does)"
[ -f "$toolchain" ] || fail "no toolchain file at $toolchain"
recipe_hash=$({
  printf '%s\n' "$recipe_revision" "$source_package=$source_version" "${security_patches[@]}" \
    "${configure_options[@]}" "$host_cmake_dir"
  cat "$toolchain"
  "$compiler" --version | head -n 1
} | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/stgpanel
kit=$cache/qt-$qt_version-$target-$recipe_hash
marker=$kit/.stgpanel-kit-complete

if [ "${1:-}" = "--print-dir" ]; then
  echo "$kit"
  exit 0
fi
if [ "${1:-}" = "--print-recipe" ]; then
  printf '%s\n' "Qt $qt_version (Core, Gui, Widgets; the platform plugin qwindows and the style plugin" \
    "qwindowsvistastyle), built for $target (mingw-w64, posix threads) from Debian's source" \
    "package $source_package $source_version, as in Debian 12 (bookworm) main, with Debian's" \
    "security patches ${security_patches[*]}," \
    "configured with: ${configure_options[*]}" \
    "The source: apt-get source $source_package=$source_version (from a deb-src entry for" \
    "bookworm main), or https://snapshot.debian.org/package/$source_package/$source_version/"
  exit 0
fi
[ $# -eq 0 ] || fail "usage: $0 [--print-dir | --print-recipe]"

mkdir -p "$cache" || fail "cannot create the cache folder $cache"
# One build of a kit at a time; a second caller waits and then finds it whole.
exec 9>"$cache/.kit.lock"
if ! flock -n 9; then
  echo "build-qt-kit: another build of the kit is running; waiting for it"
  flock 9
fi
if [ -f "$marker" ]; then
  echo "build-qt-kit: the Qt kit is there: $kit"
  echo "$kit"
  exit 0
fi

# The host's Qt provides the tools (moc, rcc, uic) the cross build runs: the same version.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$host_version" ] ||
  fail "qt6-base-dev is not installed: its tools build the kit (scripts/install-deps.sh installs it)"
host_upstream=${host_version#*:}
host_upstream=${host_upstream%%[+-]*}
[ "$host_upstream" = "$qt_version" ] ||
  fail "the host's Qt is $host_version (qt6-base-dev), but this kit is Qt $qt_version" \
       "($source_package $source_version): the two must be the same version"
[ -f "$host_cmake_dir/Qt6/Qt6Config.cmake" ] || fail "no host Qt CMake files in $host_cmake_dir/Qt6"
for tool in perl patch flock xz ninja cmake apt-get; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

jobs=${JOBS:-$(nproc)}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || fail "JOBS must be a number of jobs, not \"$jobs\""

start=$(date +%s)
elapsed() {
  local seconds=$(($(date +%s) - start))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}
say() { echo "build-qt-kit: [$(elapsed)] $*"; }

work=$cache/build-$recipe_hash
log=$cache/qt-$qt_version-$target-$recipe_hash.log
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
rm -rf "$work" "$kit"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source" ||
  fail "cannot create the build folder $work"
: >"$log"
say "building the Qt kit $kit ($jobs jobs; log: $log)"

# The source through apt, with a sources list, lists and cache of our own.
fetch_source() {
  local archive=$1
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg check-valid-until=no] $archive" \
    >"$work/apt/sources.list"
  rm -rf "$work/apt/lists"/* 2>/dev/null || true
  mkdir -p "$work/apt/lists/partial"
  local apt=(apt-get -q -o Dir::Etc::sourcelist="$work/apt/sources.list"
             -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$work/apt/lists"
             -o Dir::Cache="$work/apt/cache" -o Dir::State::status=/var/lib/dpkg/status
             -o APT::Sandbox::User="$(id -un)")
  "${apt[@]}" update >>"$log" 2>&1 || return 1
  (cd "$work/source" && "${apt[@]}" source --download-only "$source_package=$source_version") \
    >>"$log" 2>&1
}
say "getting $source_package $source_version from Debian's archive"
if ! fetch_source "$source_archive"; then
  say "not in $source_archive; trying $fallback_archive"
  fetch_source "$fallback_archive" ||
    fail "the source $source_package=$source_version cannot be had from Debian's archive" \
         "($source_archive, nor $fallback_archive): see $log"
fi

# Every file against the SHA-256 sums of the .dsc (apt checked the .dsc against the signed index).
dsc=$work/source/${source_package}_$source_version.dsc
[ -f "$dsc" ] || fail "apt-get left no $dsc"
sums=$(awk '/^Checksums-Sha256:/ { on = 1; next } on && /^ / { print $1 "  " $3; next } { on = 0 }' "$dsc")
[ -n "$sums" ] || fail "$dsc lists no SHA-256 sums"
(cd "$work/source" && echo "$sums" | sha256sum --strict -c -) >>"$log" 2>&1 ||
  fail "the downloaded source does not match the sums of $dsc: see $log"
say "source checked against $(basename "$dsc") ($(echo "$sums" | wc -l) files)"

tar -xJf "$work/source/${source_package}_${source_version%-*}.orig.tar.xz" -C "$work/source"
tar -xJf "$work/source/${source_package}_$source_version.debian.tar.xz" -C "$work/source"
src=$work/source/qtbase-everywhere-src-$qt_version
[ -d "$src" ] || fail "the source has no qtbase-everywhere-src-$qt_version folder"
for name in "${security_patches[@]}"; do
  patch -d "$src" -p1 --forward --batch <"$work/source/debian/patches/$name" >>"$log" 2>&1 ||
    fail "Debian's patch $name does not apply: see $log"
done
say "applied ${security_patches[*]}"

# The kit keeps its own copy of the toolchain file: the installed Qt refers to it.
mkdir -p "$kit/share/stgpanel"
cp "$toolchain" "$kit/share/stgpanel/mingw64.cmake"
mkdir -p "$work/build"
say "configuring"
(cd "$work/build" && "$src/configure" -prefix "$kit" "${configure_options[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$kit/share/stgpanel/mingw64.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir") >>"$log" 2>&1 ||
  fail "configuring Qt failed: see the end of $log"

say "building with $jobs jobs"
# Ninja's count of steps, shown every 5 %.
NINJA_STATUS='[%f/%t] ' cmake --build "$work/build" --parallel "$jobs" 2>&1 |
  tee -a "$log" | awk -v start="$start" '
    match($0, /^\[[0-9]+\/[0-9]+\] /) {
      split(substr($0, 2, RLENGTH - 3), n, "/")
      percent = int(100 * n[1] / n[2])
      if (percent >= next_shown) {
        s = systime() - start
        printf "build-qt-kit: [%dm%02ds] %3d %% (%d of %d steps)\n", s / 60, s % 60, percent, n[1], n[2]
        fflush()
        next_shown = percent - percent % 5 + 5
      }
    }' || fail "building Qt failed: see the end of $log"

say "installing"
cmake --install "$work/build" >>"$log" 2>&1 || fail "installing Qt into $kit failed: see $log"
for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
            plugins/styles/qwindowsvistastyle.dll lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake; do
  [ -f "$kit/$file" ] || fail "the installed kit has no $file"
done
# Qt's licence as shipped beside the panel: the LGPL-3 and the GPL-3 it adds to.
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$kit/share/stgpanel/" ||
  fail "the source has no LGPL-3 licence text"
printf '%s\n' "Qt $qt_version for $target, built from Debian's source package" \
  "$source_package $source_version with ${security_patches[*]}" \
  "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $(elapsed) with $jobs jobs" >"$marker"
say "the Qt kit is ready: $kit ($(du -sh "$kit" | cut -f1)), in $(elapsed)"
echo "$kit"

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing
# (apt-get, through sudo unless run as root). Both of the README's commands call it: the
# build they share configures the tests too, with the Windows cross-builds and the
# real-window checks. When another package manager holds apt's or dpkg's lock (on a fresh
# machine often the system's own updates at boot), it waits for it, at most
# STGPANEL_APT_LOCK_WAIT seconds (default 600) for each apt-get run, and says so.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format  # the build
  clang libclang-rt-14-dev                  # the fuzz targets: clang and its libFuzzer
  qt6-base-dev fonts-liberation             # the panel; its captions are sized for a narrow sans
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  python3 python3-pytest                    # the Python package k450 and its tests
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest  # the Windows programs
  wine wine64 wine32:i386                   # running them under 64-bit and 32-bit Wine
  dpkg-dev                                  # the Debian package (cpack)
  help2man desktop-file-utils lintian       # its manual pages, its menu entry's check, Debian's checker
  patch xz-utils perl debian-archive-keyring  # the Qt kit for STGPANEL.EXE (scripts/build-qt-kit.sh)
  librsvg2-bin                              # the panel's icons (STGPANEL.EXE's, the desktop's), drawn from its SVG
  libx11-dev xvfb xauth x11-utils imagemagick  # a real window on a virtual display
  xdotool xclip                             # the operator's clicks and copies there
  gdb                                       # the soak's reading of the sanitizer's heap count
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# 32-bit Wine comes from the i386 architecture's packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi

lock_wait=${STGPANEL_APT_LOCK_WAIT:-600}
[[ $lock_wait =~ ^[0-9]+$ ]] ||
  { echo "STGPANEL_APT_LOCK_WAIT must be a number of seconds, not \"$lock_wait\"" >&2; exit 2; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# apt_get ARG...: apt-get, waiting at most lock_wait seconds in all for a lock that another
# package manager holds. apt waits for dpkg's lock itself (DPkg::Lock::Timeout, with its
# message "Waiting for cache lock"), but not for the lock of the package lists (apt-get
# update) or of the download folder: a run that failed on one of those is tried again every
# 2 s. Once the time is up, apt-get's own failure stands.
apt_get() {
  local deadline=$((SECONDS + lock_wait)) said=no status
  while :; do
    status=0
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$((deadline - SECONDS)) "$@" 2>"$errors" || status=$?
    # apt's lock messages name the lock file in every language: "E: Could not get lock
    # /var/lib/apt/lists/lock. It is held by process 1234 (apt-get)".
    if ((status != 0 && SECONDS < deadline)) &&
      grep -Eq '^E: .*/lock(-frontend)?([^[:alnum:]_-]|$)' "$errors"; then
      if [[ $said == no ]]; then
        echo "install-deps: $(grep -m1 '^E: ' "$errors")" >&2
        echo "install-deps: waiting for that lock, at most $((deadline - SECONDS)) s more" >&2
        said=yes
      fi
      sleep 2
      continue
    fi
    cat "$errors" >&2
    return "$status"
  done
}
echo "install-deps: should another package manager hold apt's or dpkg's lock," \
  "apt-get waits for it, at most $lock_wait s each run" >&2
apt_get update -q
apt_get install -y -q "${missing[@]}"

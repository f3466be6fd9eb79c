#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing
# (apt-get, through sudo unless run as root). Both of the README's commands call it: the
# build they share configures the tests too, with the Windows cross-builds and the
# real-window checks.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format  # the build
  clang libclang-rt-14-dev                  # the fuzz targets: clang and its libFuzzer
  qt6-base-dev fonts-liberation             # the panel; its captions are sized for a narrow sans
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest  # the Windows programs
  wine wine64 wine32:i386                   # running them under 64-bit and 32-bit Wine
  dpkg-dev                                  # the Debian package (cpack)
  patch xz-utils perl debian-archive-keyring  # the Qt kit for STGPANEL.EXE (scripts/build-qt-kit.sh)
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
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"

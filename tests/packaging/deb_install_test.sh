#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes it from this build, dpkg -x unpacks it
# into a scratch root, and the installed panel starts against the installed simulator in a
# real window (Xvfb), with the installed library.
# Usage: deb_install_test.sh BUILD_DIR X11_CLOSE_REQUEST PANEL_SMOKE_TEST [SEARCH_PATH]
# SEARCH_PATH (under AddressSanitizer, whose dlopen does not see the panel's run path): set
# LD_LIBRARY_PATH to the scratch root's library folder.
set -euo pipefail
build=$1 closer=$2 smoke=$3 search_path=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d "$build/deb-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the Debian package: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no one .deb: $(ls "$work/out")"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/stgpanel ./usr/bin/k450sim ./usr/lib/libstglink.so ./usr/include/stglink.h; do
  grep -q " $path\$" <<<"$contents" || fail "no $path in the package: $contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the package does not depend on Qt Widgets: $depends"

dpkg -x "$deb" "$work/root" || fail "dpkg -x could not unpack $deb"
root=$work/root
[[ -n "$search_path" ]] && export LD_LIBRARY_PATH="$root/usr/lib"
bash "$smoke" "$root/usr/bin/stgpanel" "$root/usr/bin/k450sim" "$closer" "$root/usr/lib/libstglink.so"
echo "PASS: $(basename "$deb") holds the four files and its panel starts from a scratch root"

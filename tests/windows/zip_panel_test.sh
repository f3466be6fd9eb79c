#!/usr/bin/env bash
# The Windows ZIP as a user gets it: cpack makes it from this build; its panel folder holds
# the deployed panel's files unchanged and the licences, nothing else; and the panel
# unpacked from it starts under Wine against the k450sim.exe unpacked beside it, and closes.
# usage: zip_panel_test.sh BUILD_DIR PANEL_DIR WINE64 PREFIX WORK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 deployed=$2 wine=$3 prefix=$4 work=$5

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/out" "$work/unpacked"
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the ZIP: $(cat "$work/cpack.log")"
zips=("$work"/out/*.zip)
[[ ${#zips[@]} -eq 1 && -f "${zips[0]}" ]] || fail "cpack made no one ZIP: $(ls "$work/out")"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}") || fail "the ZIP cannot be unpacked"
top=("$work"/unpacked/*)
[[ ${#top[@]} -eq 1 && -d "${top[0]}" ]] || fail "the ZIP has not one folder at its top"
panel=${top[0]}/stgpanel

listing() { (cd "$1" && find . -mindepth 1 -not -type d -printf '%P\n' | LC_ALL=C sort); }
expected=$( (listing "$deployed"; printf 'licences/%s\n' README.txt LGPL-3.0-only.txt GPL-3.0-only.txt \
  gcc-mingw-w64-x86-64-posix-runtime.copyright.txt mingw-w64-x86-64-dev.copyright.txt) | LC_ALL=C sort)
found=$(listing "$panel")
[[ "$found" == "$expected" ]] ||
  fail "the ZIP's panel folder is not the deployed panel and its licences: $(diff <(echo "$expected") <(echo "$found") || true)"
while read -r file; do
  cmp -s "$deployed/$file" "$panel/$file" || fail "stgpanel/$file differs from the deployed one"
done < <(listing "$deployed")
grep -q 'qt6-base 6.4.2' "$panel/licences/README.txt" ||
  fail "the licence note does not say which Qt source the DLLs are built from"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$panel/licences/LGPL-3.0-only.txt" ||
  fail "licences/LGPL-3.0-only.txt is not the LGPL-3"
[[ -f "${top[0]}/k450sim.exe" ]] || fail "no k450sim.exe in the ZIP"

bash "$here/panel_wine_test.sh" startup "$wine" "$prefix" "$work/run" "$panel" "${top[0]}/k450sim.exe"
rm -rf "$work"
echo "PASS: the ZIP's panel folder is the deployed panel with its licences; it starts under Wine and closes"

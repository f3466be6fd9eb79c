#!/usr/bin/env bash
# The Windows ZIP as a user gets it: cpack makes it from this build, named for what it holds
# (stgpanel-VERSION-windows.zip, one folder of that name inside). At its top: README.txt,
# saying what each folder holds, what to start, what it needs and where the licences are; the
# library's folders and files; the panel's folder; and k450sim.exe only in a folder of its
# own with a README.txt on what it is for and the licences of the runtime built into it.
# Every text file has Windows line ends. The panel folder holds the deployed panel's files
# unchanged and the licences, nothing else. The programs and DLLs carry no debug information
# and the project's own their version resources (check_release_binaries.sh). Last, the panel
# unpacked from the ZIP starts under Wine against the k450sim.exe unpacked beside it, and
# closes.
# usage: zip_panel_test.sh BUILD_DIR PANEL_DIR WINE64 PREFIX WORK VERSION OBJDUMP WINDRES
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 8 ]] || { echo "usage: $0 BUILD_DIR PANEL_DIR WINE64 PREFIX WORK VERSION OBJDUMP WINDRES" >&2; exit 2; }
build=$1 deployed=$2 wine=$3 prefix=$4 work=$5 version=$6 objdump=$7 windres=$8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/out" "$work/unpacked"
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the ZIP: $(cat "$work/cpack.log")"
name=stgpanel-$version-windows
zips=("$work"/out/*.zip)
[[ ${#zips[@]} -eq 1 && -f "${zips[0]}" ]] || fail "cpack made no one ZIP: $(ls "$work/out")"
[[ $(basename "${zips[0]}") == "$name.zip" ]] || fail "the ZIP is named $(basename "${zips[0]}"), not $name.zip"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}") || fail "the ZIP cannot be unpacked"
top=("$work"/unpacked/*)
[[ ${#top[@]} -eq 1 && -d "${top[0]}" ]] || fail "the ZIP has not one folder at its top"
[[ $(basename "${top[0]}") == "$name" ]] || fail "the ZIP's folder is $(basename "${top[0]}"), not $name"
top=${top[0]}
panel=$top/stgpanel

listing() { (cd "$1" && find . -mindepth 1 -not -type d -printf '%P\n' | LC_ALL=C sort); }
# Everything but the panel's folder.
[[ ! -e $top/k450sim.exe ]] || fail "k450sim.exe is at the ZIP's top, not in a folder of its own"
expected='README.txt
include/k450.h
include/stglink.h
k450.def
python/k450/__init__.py
python/k450/_library.py
python/k450/_numbers.py
python/k450/_waiting.py
python/k450/axis.py
python/k450/controller.py
python/k450/errors.py
python/k450/jog.py
python/k450/profile.py
python/k450/status.py
python/k450/x64/K450.DLL
python/k450/x64/STGLINK.DLL
python/k450/x86/K450.DLL
python/k450/x86/STGLINK.DLL
simulator-for-wine/README.txt
simulator-for-wine/k450sim.exe
simulator-for-wine/licences/gcc-mingw-w64-x86-64-posix.copyright.txt
simulator-for-wine/licences/mingw-w64-x86-64-dev.copyright.txt
stglink.def
x64/K450.DLL
x64/STGLINK.DLL
x64/STGLINK.lib
x64/k450.exe
x86/K450.DLL
x86/STGLINK.DLL
x86/STGLINK.lib
x86/k450.exe'
found=$(listing "$top" | grep -v '^stgpanel/')
[[ "$found" == "$expected" ]] ||
  fail "the ZIP's top is not as it should be: $(diff <(echo "$expected") <(echo "$found") || true)"

# Text files for Windows: each line ends in CR LF.
while read -r file; do
  if LC_ALL=C grep -qv $'\r$' "$top/$file" || [[ $(tail -c 1 "$top/$file" | od -An -tx1) != " 0a" ]]; then
    fail "$file has lines that do not end in CR LF"
  fi
done < <(listing "$top" | grep -i '\.txt$')

# file|a line it must hold (grep -E, read without the CRs)|what that line tells
texts=(
  'README.txt|^STGPANEL '"${version//./\\.}"' for Windows$|the version'
  'README.txt|stgpanel\\STGPANEL\.EXE|what to start'
  'README.txt|64-bit Windows 10 or later|which Windows it needs'
  "README.txt|controller's driver installed|that it needs the controller's driver"
  'README.txt|^stgpanel\\ +the panel|what stgpanel\ holds'
  'README.txt|^x86\\ +STGLINK\.DLL for 32-bit programs, and STGLINK\.lib|what x86\ holds'
  'README.txt|^x64\\ +STGLINK\.DLL and STGLINK\.lib for 64-bit|what x64\ holds'
  'README.txt|^include\\ +stglink\.h|what include\ holds'
  'README.txt|^stglink\.def +the library.s exports|what stglink.def is'
  'README.txt|K450\.DLL, the scripting library, and k450\.exe, the command, for|what x86\ holds for scripting'
  'README.txt|^x64\\ +STGLINK\.DLL and STGLINK\.lib for 64-bit programs; K450\.DLL and|what x64\ holds for scripting'
  'README.txt|k450\.h: the scripting|what include\k450.h is'
  'README.txt|^k450\.def +the scripting library.s exports|what k450.def is'
  'README.txt|stdcall on 32-bit Windows|the scripting library'"'"'s calling convention'
  'README.txt|k450\.exe --help lists its commands and exit statuses|where the command'"'"'s statuses are'
  'README.txt|^simulator-for-wine\\ +k450sim\.exe, a simulated controller for trying the panel under Wine|what simulator-for-wine\ holds'
  'README.txt|stgpanel\\licences\\ holds the licences|where the panel'"'"'s licences are'
  'README.txt|simulator-for-wine\\licences\\ holds those|where the simulator'"'"'s licences are'
  'simulator-for-wine/README.txt|under Wine on Linux, without the controller|what k450sim.exe is for'
  'simulator-for-wine/README.txt|refuses to run|that it refuses to run on Windows'
  'simulator-for-wine/README.txt|DeviceClasses\\\{5A641515-5AE1-4B07-9368-7E8661FF0F32\}|the registry keys it writes'
  'simulator-for-wine/README.txt|^  wine simulator-for-wine/k450sim\.exe$|how to start it'
  'simulator-for-wine/README.txt|winpthreads|the runtime built into it'
  'simulator-for-wine/licences/gcc-mingw-w64-x86-64-posix.copyright.txt|^GCC RUNTIME LIBRARY EXCEPTION|GCC'"'"'s runtime licence'
  'simulator-for-wine/licences/mingw-w64-x86-64-dev.copyright.txt|^Files: mingw-w64-libraries/winpthreads/|winpthreads'"'"' licence'
)
for entry in "${texts[@]}"; do
  IFS='|' read -r file line tells <<<"$entry"
  tr -d '\r' <"$top/$file" | grep -E -- "$line" >/dev/null || fail "$file does not say $tells (no line matching $line)"
done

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

bash "$here/check_release_binaries.sh" "$top" "$version" "$objdump" "$windres"

bash "$here/panel_wine_test.sh" startup "$wine" "$prefix" "$work/run" "$panel" "$top/simulator-for-wine/k450sim.exe"
rm -rf "$work"
echo "PASS: $name.zip: its top, its texts, its panel folder with the licences, its programs and DLLs; the panel starts under Wine from it and closes"

#!/usr/bin/env bash
# Checks the deployed panel's folder as it goes to the operators' machines: exactly the
# program, STGLINK.DLL, the three Qt DLLs, the platform and style plugins and the mingw-w64
# runtime; every one a 64-bit Windows image; every DLL that one of them imports either in
# the folder or one of the system's own (those Wine provides, or an API set); no DLL at the top that
# nothing imports, except STGLINK.DLL, which the program binds by name at run time and
# must not import.
# usage: check_panel_folder.sh FOLDER OBJDUMP SYSTEM_DLL_DIR
set -euo pipefail

fail() {
  echo "check_panel_folder: FAILED: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: $0 FOLDER OBJDUMP SYSTEM_DLL_DIR"
folder=$1 objdump=$2 system=$3
[ -d "$folder" ] || fail "no folder $folder: build first"
[ -d "$system" ] || fail "no system DLLs in $system: install wine64 (scripts/install-deps.sh does)"

expected='Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
STGLINK.DLL
STGPANEL.EXE
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
styles/qwindowsvistastyle.dll'
found=$(cd "$folder" && find . -mindepth 1 -not -type d -printf '%P\n' | LC_ALL=C sort)
[ "$found" = "$expected" ] ||
  fail "the folder holds other files than the deployed panel's:$(diff <(echo "$expected") <(echo "$found") | sed -n 's/^[<>]/\n&/p' | tr -d '\n' | sed 's/</\n  missing:/g; s/>/\n  extra:/g')"

lower() { tr '[:upper:]' '[:lower:]'; }
top=$(cd "$folder" && ls -1 | lower)
imported=''
while read -r file; do
  headers=$("$objdump" -p "$folder/$file") || fail "$objdump cannot read $file"
  grep -q 'file format pei-x86-64' <<<"$headers" || fail "$file is not a 64-bit Windows image"
  while read -r dll; do
    name=$(lower <<<"$dll")
    imported="$imported$name"$'\n'
    grep -qxF "$name" <<<"$top" && continue
    # API sets: names the system's loader maps to its own DLLs.
    case $name in api-ms-win-*) continue ;; esac
    [ -f "$system/$name" ] || fail "$file imports $dll, which is neither in the folder nor a system DLL"
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr -d '\r')
done <<<"$found"

grep -qxF stglink.dll <<<"$imported" &&
  fail "something imports STGLINK.DLL: the program must bind it by name at run time"
grep -q 'Subsystem.*(Windows GUI)' <<<"$("$objdump" -p "$folder/STGPANEL.EXE")" ||
  fail "STGPANEL.EXE is not a windowed (GUI subsystem) program"
while read -r name; do
  case $name in *.dll) ;; *) continue ;; esac
  [ "$name" = stglink.dll ] && continue
  grep -qxF "$name" <<<"$imported" || fail "$name is in the folder, but nothing imports it"
done <<<"$top"
echo "check_panel_folder: $(wc -l <<<"$found") files, all 64-bit; every import resolved; nothing unused"

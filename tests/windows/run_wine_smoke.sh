#!/bin/sh
# Runs the Windows smoke program against STGLINK.DLL under 64-bit Wine, in a private prefix.
# usage: run_wine_smoke.sh WINE PREFIX RUNDIR PROGRAM.exe STGLINK.DLL
# Fails loudly when Wine cannot run at all: a run passes only when the program itself reports
# that every check held.
set -u

fail() {
  echo "windows_wine_smoke: FAILED: $*" >&2
  exit 1
}

[ $# -eq 5 ] || fail "usage: $0 WINE PREFIX RUNDIR PROGRAM.exe STGLINK.DLL"
wine=$1 prefix=$2 rundir=$3 program=$4 dll=$5

[ -x "$wine" ] || fail "no Wine loader at $wine (Debian package: wine)"
for file in "$program" "$dll"; do
  [ -f "$file" ] || fail "$file is missing: build first"
done

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY  # nothing to show: Wine must open no window

# The prefix is made once; one left half-made (wineboot killed or failed) is made again.
if [ ! -f "$prefix/.stglink-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix" || fail "cannot create the Wine prefix $prefix"
  echo "creating the Wine prefix $prefix (wineboot -i)"
  timeout 240 "$wine" wineboot -i >"$prefix.log" 2>&1
  status=$?
  if [ $status -ne 0 ]; then
    cat "$prefix.log" >&2
    [ $status -eq 124 ] && fail "wineboot -i did not finish within 240 s"
    fail "Wine cannot run here: wineboot -i exited with $status"
  fi
  touch "$prefix/.stglink-ready"
fi

# The DLL beside the program, as on the operators' machines, in a folder of their own.
rm -rf "$rundir"
mkdir -p "$rundir" || fail "cannot create $rundir"
cp "$program" "$dll" "$rundir/" || fail "cannot copy the program and the DLL to $rundir"
name=$(basename "$program")

cd "$rundir" || fail "cannot enter $rundir"
timeout 120 "$wine" "./$name" >output.txt 2>&1
status=$?
cat output.txt
[ $status -eq 124 ] && fail "$name did not finish within 120 s"
[ $status -eq 0 ] || fail "$name exited with $status under Wine"
grep -q '^stglink_smoke: all checks passed' output.txt ||
  fail "$name exited with 0 but did not report its checks: did Wine run it at all?"

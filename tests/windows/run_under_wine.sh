#!/bin/sh
# Runs a Windows program under Wine in a copy of the build's Wine prefix of its own, with a
# TMPDIR of its own, and ends that prefix's Wine server afterwards (never another's).
# usage: run_under_wine.sh --loader WINE --install PACKAGE --prefix TEMPLATE --work DIR
#                          --expect PATTERN PROGRAM.exe [FILE...] [-- ARG...]
# The program and the files (the DLL, the simulator) go into one folder, as on the operators'
# machines. A run passes when the program exits with 0 and its output has a line that
# matches PATTERN (grep -E), so that a Wine that ran nothing cannot pass.
set -u

fail() {
  echo "run_under_wine: FAILED: $*" >&2
  exit 1
}

loader='' package='' template='' work='' expect=''
while [ $# -gt 0 ]; do
  case $1 in
    --loader) loader=$2 ;;
    --install) package=$2 ;;
    --prefix) template=$2 ;;
    --work) work=$2 ;;
    --expect) expect=$2 ;;
    *) break ;;
  esac
  shift 2 || fail "$1 needs a value"
done
[ -n "$loader" ] && [ -n "$template" ] && [ -n "$work" ] && [ -n "$expect" ] && [ $# -ge 1 ] ||
  fail "usage: $0 --loader WINE --install PACKAGE --prefix TEMPLATE --work DIR --expect PATTERN PROGRAM.exe [FILE...] [-- ARG...]"
program=$1
shift
files=''
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  files="$files $1"
  shift
done
[ $# -gt 0 ] && shift  # the rest are the program's arguments

[ -x "$loader" ] || fail "no Wine loader at $loader: install $package (scripts/install-deps.sh does)"
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || fail "no wineserver beside $loader"
[ -f "$template/.stglink-ready" ] || fail "the Wine prefix $template is not made (the test wine_prefix makes it)"
for file in "$program" $files; do
  [ -f "$file" ] || fail "$file is missing: build first"
done

rm -rf "$work"
mkdir -p "$work/tmp" "$work/run" || fail "cannot create $work"
work=$(cd "$work" && pwd)  # Wine wants absolute paths
# Hard links for the prefix's many files; real copies of the registry, which the Wine
# server rewrites in place.
cp -al "$template" "$work/prefix" 2>/dev/null || cp -a "$template" "$work/prefix" ||
  fail "cannot copy the Wine prefix $template"
for reg in "$template"/*.reg; do
  cp --remove-destination "$reg" "$work/prefix/" || fail "cannot copy $reg"
done
cp "$program" $files "$work/run/" || fail "cannot copy the program and its files to $work/run"

export WINEPREFIX="$work/prefix" TMPDIR="$work/tmp" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY  # nothing to show: Wine must open no window

name=$(basename "$program")
cd "$work/run" || fail "cannot enter $work/run"
timeout 240 "$loader" "./$name" "$@" >output.txt 2>&1
status=$?
timeout 30 "$server" -k 2>/dev/null
cat output.txt
[ $status -eq 124 ] && fail "$name did not finish within 240 s (left in $work)"
[ $status -eq 0 ] || fail "$name exited with $status under Wine (left in $work)"
grep -Eq "$expect" output.txt ||
  fail "$name exited with 0 but printed no line matching '$expect': did Wine run it at all? (left in $work)"
cd / && rm -rf "$work"

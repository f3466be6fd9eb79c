#!/bin/sh
# Makes the Wine prefix that every run under Wine starts from, once per build tree (again
# when Wine changes or the 32-bit loader comes or goes). Each run copies it.
# usage: make_wine_prefix.sh WINE64 WINE32 PREFIX
set -u

fail() {
  echo "wine_prefix: FAILED: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: $0 WINE64 WINE32 PREFIX"
wine=$1 wine32=$2 prefix=$3
[ -x "$wine" ] || fail "no 64-bit Wine loader at $wine: install wine64 (scripts/install-deps.sh does)"
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || fail "no wineserver beside $wine"

has32=no
[ -x "$wine32" ] && has32=yes
stamp="$("$wine" --version 2>&1) 32-bit:$has32"
if [ -f "$prefix/.stglink-ready" ] && [ "$(cat "$prefix/.stglink-ready")" = "$stamp" ]; then
  echo "the Wine prefix $prefix is ready ($stamp)"
  exit 0
fi

rm -rf "$prefix" "$prefix-tmp"
mkdir -p "$prefix" "$prefix-tmp" || fail "cannot create the Wine prefix $prefix"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export TMPDIR="$prefix-tmp"
unset DISPLAY WAYLAND_DISPLAY  # nothing to show: Wine must open no window

echo "creating the Wine prefix $prefix (wineboot -i, $stamp)"
timeout 240 "$wine" wineboot -i >"$prefix.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  cat "$prefix.log" >&2
  "$server" -k 2>/dev/null
  [ $status -eq 124 ] && fail "wineboot -i did not finish within 240 s"
  fail "Wine cannot run here: wineboot -i exited with $status"
fi
# The server writes the registry files when it ends.
timeout 60 "$server" -w || { "$server" -k; fail "the Wine server of $prefix did not end"; }
for file in system.reg user.reg; do
  [ -s "$prefix/$file" ] || fail "wineboot -i left no $file in $prefix"
done
rm -f "$prefix/wineserver"
rm -rf "$prefix-tmp"
echo "$stamp" >"$prefix/.stglink-ready"

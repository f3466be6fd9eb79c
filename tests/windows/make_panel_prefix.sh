#!/bin/sh
# Makes the Wine prefix that every run of STGPANEL.EXE starts from, from the build's Wine
# prefix (make_wine_prefix.sh), once per build tree. Two settings of a window under Wine
# without a desktop: Debian's Wine finds its own fonts only when told where they are (else
# Qt falls back to a serif face and the text of a line edit can vanish), and without a
# window manager Wine must draw its windows' frames itself (else every hide or close of a
# top-level window holds the program two seconds).
# usage: make_panel_prefix.sh WINE64 TEMPLATE PREFIX
set -u

fail() {
  echo "wine_panel_prefix: FAILED: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: $0 WINE64 TEMPLATE PREFIX"
wine=$1 template=$2 prefix=$3
case $prefix in /*) ;; *) prefix=$(pwd)/$prefix ;; esac  # Wine wants an absolute path
server=$(dirname "$wine")/wineserver
[ -f "$template/.stglink-ready" ] || fail "the Wine prefix $template is not made (the test wine_prefix makes it)"
stamp="$(cat "$template/.stglink-ready") fonts-path managed-n"
if [ -f "$prefix/.stgpanel-ready" ] && [ "$(cat "$prefix/.stgpanel-ready")" = "$stamp" ]; then
  echo "the Wine prefix $prefix is ready ($stamp)"
  exit 0
fi

rm -rf "$prefix" "$prefix-tmp"
cp -a "$template" "$prefix" || fail "cannot copy $template"
rm -f "$prefix/.stglink-ready"
mkdir -p "$prefix-tmp" || fail "cannot create $prefix-tmp"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TMPDIR="$prefix-tmp"
unset DISPLAY WAYLAND_DISPLAY
set_value() {
  timeout 60 "$wine" reg add "$1" /v "$2" /d "$3" /f >>"$prefix.log" 2>&1 ||
    { cat "$prefix.log" >&2; "$server" -k 2>/dev/null; fail "cannot set $1\\$2"; }
}
set_value 'HKCU\Software\Wine\Fonts' Path 'Z:\usr\share\wine\fonts'
set_value 'HKCU\Software\Wine\X11 Driver' Managed N
timeout 60 "$server" -w || { "$server" -k; fail "the Wine server of $prefix did not end"; }
grep -q '"Managed"="N"' "$prefix/user.reg" || fail "the setting did not reach $prefix/user.reg"
rm -f "$prefix/wineserver"
rm -rf "$prefix-tmp"
echo "$stamp" >"$prefix/.stgpanel-ready"

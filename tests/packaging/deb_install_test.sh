#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes it from this build, dpkg -x unpacks it
# into a scratch root, and the installed panel, started as its menu entry says, runs
# against the installed simulator in a real window (Xvfb), with the installed library.
# Beside that: the libraries in the package's private folder, a manual page for every
# installed program that man renders without a warning and that names each option of the
# program's --help, the menu entry valid and its icon in the hicolor theme at each size,
# the copyright file and the changelog of this version.
# Usage: deb_install_test.sh BUILD_DIR X11_CLOSE_REQUEST PANEL_SMOKE_TEST LIBDIR [SEARCH_PATH]
# LIBDIR: the private library folder below /usr (lib/<multiarch>/stgpanel). SEARCH_PATH
# (under AddressSanitizer, whose dlopen does not see the panel's run path): set
# LD_LIBRARY_PATH to that folder in the scratch root. SANITIZER_RUNTIME, when set, is
# preloaded into the programs built without the sanitizer that load the libraries (the
# interpreter that runs the Python package, a C program of the user's); their leaks are not
# the project's.
set -euo pipefail
build=$1 closer=$2 smoke=$3 libdir=$4 search_path=${5:-}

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
for path in ./usr/bin/stgpanel ./usr/bin/k450sim "./usr/$libdir/libstglink.so" \
  ./usr/include/stglink.h ./usr/share/applications/stgpanel.desktop \
  ./usr/share/icons/hicolor/scalable/apps/stgpanel.svg \
  ./usr/share/doc/stgpanel/copyright ./usr/share/doc/stgpanel/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || fail "no $path in the package: $contents"
done
# No library where the system's linker and ldconfig look.
if grep -Eq ' \./usr/lib/([^/]+/)?lib[^/]*\.so' <<<"$contents"; then
  fail "a library outside the private folder: $(grep -E ' \./usr/lib/([^/]+/)?lib[^/]*\.so' <<<"$contents")"
fi
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the package does not depend on Qt Widgets: $depends"

dpkg -x "$deb" "$work/root" || fail "dpkg -x could not unpack $deb"
root=$work/root
[[ -n "$search_path" ]] && export LD_LIBRARY_PATH="$root/usr/$libdir"

# The copyright file in the machine-readable format, naming a licence with its text; the
# changelog's newest entry is this version's.
copyright=$root/usr/share/doc/stgpanel/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format: $(head -3 "$copyright")"
licence=$(grep -m1 '^License: ' "$copyright" | cut -d' ' -f2-)
[[ -n $licence ]] || fail "the copyright file names no licence"
grep -qx "License: $licence" <(awk '/^$/ { p = 1; next } p { if (/^License: /) print; p = 0 }' "$copyright") ||
  fail "the copyright file has no paragraph with the text of $licence"
version=$(dpkg-deb -f "$deb" Version)
newest=$(zcat "$root/usr/share/doc/stgpanel/changelog.gz" | head -1)
[[ $newest == "stgpanel ($version) "* ]] ||
  fail "the changelog's newest entry is \"$newest\", not that of version $version"

# A manual page for every program, rendered by man without a warning, with the sections
# a user looks for, and naming every option that the installed program's --help lists (and
# every command of a program of commands, with the options of each).
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  page=$root/usr/share/man/man1/$name.1.gz
  [[ -f $page ]] || fail "no manual page for $name ($page)"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=250 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err") ||
    fail "man -l could not render the page of $name: $(cat "$work/man.err")"
  [[ ! -s $work/man.err ]] || fail "man -l warns on the page of $name: $(cat "$work/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' ENVIRONMENT FILES; do
    grep -qx "$section" <<<"$rendered" || fail "the page of $name has no $section: $rendered"
  done
  grep -q 'STGLINK_DEVICE_ROOT' <<<"$rendered" || fail "the page of $name names no STGLINK_DEVICE_ROOT"
  help=$("$program" --help) || fail "$name --help failed"
  # A program of commands: each command's --help too.
  for command in $(awk '/^Commands:$/ { on = 1; next } on && /^$/ { exit }
                        on && /^  [[:alnum:]]/ { print $1 }' <<<"$help"); do
    grep -qF "$name $command" <<<"$rendered" || fail "the page of $name has no command $command"
    help+=$'\n'$("$program" "$command" --help) || fail "$name $command --help failed"
  done
  options=$( (grep -Eo '^ +-{1,2}[[:alnum:]][[:alnum:]-]*' <<<"$help" || true) | tr -d ' ' | sort -u)
  for option in $options; do
    grep -qF -- "$option" <<<"$rendered" || fail "the page of $name does not name $option of its --help"
  done
done

# A program of the user's own, built with what pkg-config says of the installed libraries
# (their prefix /usr, moved to the scratch root), links against them and calls each,
# found through its run path in the private folder.
# A program without the sanitizer (the interpreter, a C program of the user's) loads the
# sanitizer build's libraries only behind its runtime.
preload=()
[[ -n ${SANITIZER_RUNTIME:-} ]] &&
  preload=(LD_PRELOAD="$SANITIZER_RUNTIME" ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0)
pkgconfig=$root/usr/lib/$(basename "$(dirname "$libdir")")/pkgconfig
for library in stglink k450; do
  [[ -f $pkgconfig/$library.pc ]] || { [[ $library == k450 && ! -e $root/usr/$libdir/libk450.so ]] && continue; }
  [[ -f $pkgconfig/$library.pc ]] || fail "no pkg-config file for $library in $pkgconfig"
  flags=$(PKG_CONFIG_LIBDIR=$pkgconfig pkg-config --define-variable=prefix="$root/usr" \
    --cflags --libs "$library") || fail "pkg-config knows no $library"
  libdir_said=$(PKG_CONFIG_LIBDIR=$pkgconfig pkg-config --variable=libdir "$library")
  [[ $libdir_said == "/usr/$libdir" ]] || fail "$library.pc names $libdir_said, not /usr/$libdir"
  case $library in
  stglink) source='#include <stglink.h>
#include <stdio.h>
int main(void) { STGLINK_LONG version = 0; return USBDrv_Version(&version) ? (printf("%ld\n", (long)version), 0) : 1; }' ;;
  k450) source='#include <k450.h>
#include <stdio.h>
int main(void) { char text[64]; return k450_version(text, sizeof text) == K450_OK ? (puts(text), 0) : 1; }' ;;
  esac
  printf '%s\n' "$source" >"$work/$library-user.c"
  # shellcheck disable=SC2086 # pkg-config's flags are words
  cc -o "$work/$library-user" "$work/$library-user.c" $flags 2>"$work/cc.err" ||
    fail "a C program could not be built against the installed $library: $(cat "$work/cc.err")"
  runpath=$(readelf -d "$work/$library-user" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [[ $runpath == "$root/usr/$libdir" ]] ||
    fail "the program's run path is '$runpath', not $root/usr/$libdir"
  said=$(env "${preload[@]}" "$work/$library-user") ||
    fail "the program against the installed $library failed"
  [[ -n $said ]] || fail "the program against the installed $library said nothing"
done

# The scripting tools as installed, each against the installed simulator: the k450 command
# and the Python package find libk450.so, and it libstglink.so, in the private folder.
if [[ -x $root/usr/bin/k450 ]]; then
  device_root=$work/device-root
  mkdir -m 700 "$device_root"
  STGLINK_DEVICE_ROOT=$device_root "$root/usr/bin/k450sim" --idn 'VELTRA,K450,INSTALLED,1.0' \
    >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for ((i = 0; i < 300; i++)); do
    [[ -s $work/sim.out ]] && break
    kill -0 "$sim_pid" 2>/dev/null || fail "k450sim ended: $(cat "$work/sim.err")"
    sleep 0.1
  done
  [[ -s $work/sim.out ]] || fail "k450sim published no device within 30 s"
  identity=$(STGLINK_DEVICE_ROOT=$device_root "$root/usr/bin/k450" identity 2>&1) ||
    fail "the installed k450 identity failed: $identity"
  [[ $identity == *'VELTRA,K450,INSTALLED,1.0'* ]] || fail "k450 identity said: $identity"
  python_package=$root/usr/lib/python3/dist-packages
  if [[ -d $python_package/k450 ]]; then
    said=$(cd "$work" && env -u K450_LIBRARY "${preload[@]}" STGLINK_DEVICE_ROOT="$device_root" \
      PYTHONPATH="$python_package" PYTHONDONTWRITEBYTECODE=1 python3 -c '
import k450
with k450.open() as controller:
    print(k450.library_path())
    print(controller.identity)' 2>&1) || fail "the installed Python package failed: $said"
    [[ $said == "$(realpath "$root/usr/$libdir/libk450.so")"$'\n'"VELTRA,K450,INSTALLED,1.0"* ]] ||
      fail "the installed Python package loaded or said: $said"
  fi
  kill "$sim_pid"
  wait "$sim_pid" || true
  trap 'rm -rf "$work"' EXIT
fi

# The menu entry: valid, its icon in the hicolor theme at every size it is drawn at (each
# image of the size its folder names), and its command the installed panel.
entry=$root/usr/share/applications/stgpanel.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Categories=Science;Engineering;' "$entry" || fail "the menu entry's categories: $(cat "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f $png ]] || fail "no icon $icon at ${size}x${size}"
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] ||
    fail "$png is $(identify -format '%wx%h' "$png")"
done
read -r command arguments <<<"$(sed -n 's/^Exec=//p' "$entry")"
[[ -z ${arguments:-} ]] || fail "the menu entry's Exec has arguments: $arguments"
[[ -x $root/usr/bin/$command ]] || fail "the menu entry runs $command, which the package does not install"
bash "$smoke" "$root/usr/bin/$command" "$root/usr/bin/k450sim" "$closer" "$root/usr/$libdir/libstglink.so"
echo "PASS: $(basename "$deb") holds its files, pages, menu entry and icons, and its panel starts from a scratch root as its menu entry says"

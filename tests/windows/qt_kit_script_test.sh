#!/usr/bin/env bash
# scripts/build-qt-kit.sh without a network and without building Qt: apt-get and dpkg-query
# are stand-ins first in PATH, the cache is a folder of the test's own. A whole kit is reused
# without a download; a host Qt of another version, a source that cannot be had and a source
# that does not match its .dsc each fail with their message and leave no kit and no build
# folder behind, as does a JOBS that is not a number; every apt-get call has the private configuration (the machine's sources
# are never read or changed).
# usage: qt_kit_script_test.sh BUILD_QT_KIT_SCRIPT
set -euo pipefail
script=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# dpkg-query: qt6-base-dev at $FAKE_QT_VERSION.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
echo "$FAKE_QT_VERSION"
EOF
# apt-get: logs its arguments; "update" succeeds unless FAKE_APT=unreachable; "source"
# writes the source package into the current folder, one file not matching its .dsc when
# FAKE_APT=corrupt.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
echo "$*" >>"$FAKE_APT_LOG"
[ "$FAKE_APT" = unreachable ] && { echo "E: Failed to fetch" >&2; exit 100; }
for arg; do
  case $arg in
    update) exit 0 ;;
    source) break ;;
  esac
done
printf 'orig' >qt6-base_6.4.2+dfsg.orig.tar.xz
printf 'debian' >qt6-base_6.4.2+dfsg-10.debian.tar.xz
orig=$(sha256sum qt6-base_6.4.2+dfsg.orig.tar.xz | cut -d' ' -f1)
[ "$FAKE_APT" = corrupt ] && printf 'tampered' >qt6-base_6.4.2+dfsg.orig.tar.xz
debian=$(sha256sum qt6-base_6.4.2+dfsg-10.debian.tar.xz | cut -d' ' -f1)
printf 'Format: 3.0 (quilt)\nSource: qt6-base\nChecksums-Sha256:\n %s 4 qt6-base_6.4.2+dfsg.orig.tar.xz\n %s 6 qt6-base_6.4.2+dfsg-10.debian.tar.xz\nFiles:\n 0 4 x\n' \
  "$orig" "$debian" >qt6-base_6.4.2+dfsg-10.dsc
EOF
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"

# name|host Qt|apt|expected exit|a line of the output (grep -E)|JOBS
cases=(
  "reuses a whole kit|6.4.2+dfsg-10|unreachable|0|the Qt kit is there"
  "host Qt of another version|6.5.0+dfsg-1|works|1|host's Qt is 6.5.0\\+dfsg-1 .*same version"
  "source cannot be had|6.4.2+dfsg-10|unreachable|1|qt6-base=6.4.2\\+dfsg-10 cannot be had"
  "source does not match its .dsc|6.4.2+dfsg-10|corrupt|1|does not match the sums of .*qt6-base_6.4.2\\+dfsg-10.dsc"
  "JOBS not a number|6.4.2+dfsg-10|works|1|JOBS must be a number of jobs, not \"4x\"|4x"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name qt apt status expected jobs <<<"$entry"
  cache=$work/cache-${name// /-}
  export XDG_CACHE_HOME=$cache FAKE_QT_VERSION=$qt FAKE_APT=$apt FAKE_APT_LOG=$work/apt-${name// /-}.log
  : >"$FAKE_APT_LOG"
  kit=$(PATH="$work/bin:$PATH" "$script" --print-dir)
  [[ "$kit" == "$cache/stgpanel/qt-6.4.2-x86_64-w64-mingw32-"* ]] || fail "$name: the kit's folder is $kit"
  if [[ $name == "reuses a whole kit" ]]; then
    mkdir -p "$kit"
    echo whole >"$kit/.stgpanel-kit-complete"
  fi
  got=0
  output=$(PATH="$work/bin:$PATH" JOBS=$jobs "$script" 2>&1) || got=$?
  [[ $got -eq $status ]] || fail "$name: exit status $got, not $status: $output"
  grep -Eq -- "$expected" <<<"$output" || fail "$name: no line matching '$expected' in: $output"
  if ((status == 0)); then
    [[ "$(tail -n 1 <<<"$output")" == "$kit" ]] || fail "$name: the last line is not the kit's folder: $output"
    [[ ! -s "$FAKE_APT_LOG" ]] || fail "$name: apt-get was called for a kit that is there"
  else
    [[ ! -e "$kit" ]] || fail "$name: a kit folder was left: $kit"
    leftovers=$(find "$cache/stgpanel" -mindepth 1 -maxdepth 1 -name 'build-*')
    [[ -z "$leftovers" ]] || fail "$name: the build folder was left: $leftovers"
  fi
  while read -r call; do
    [[ -z "$call" ]] && continue
    [[ "$call" == *"-o Dir::Etc::sourcelist=$cache/stgpanel/build-"* &&
      "$call" == *"-o Dir::Etc::sourceparts=-"* &&
      "$call" == *"-o Dir::State::Lists=$cache/stgpanel/build-"* &&
      "$call" == *"-o Dir::Cache=$cache/stgpanel/build-"* ]] ||
      fail "$name: apt-get was called without the private configuration: $call"
  done <"$FAKE_APT_LOG"
  echo "PASS: $name"
done

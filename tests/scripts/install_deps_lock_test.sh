#!/usr/bin/env bash
# scripts/install-deps.sh while another package manager holds a lock: the real apt-get, on
# package lists, a cache and a dpkg database of the test's own (APT_CONFIG; no sources, so
# nothing is fetched and nothing can be installed), with a real lock held on one of them by
# another process, as apt and dpkg take their locks (fcntl). dpkg-query (every package
# missing), dpkg and id (root, so no sudo) are stand-ins first in PATH. Each case starts
# the script with the lock held, lets the lock go once the script shows that it waits for
# it, and checks that it then went on: apt-get update passed and apt-get install ran, which
# fails here only because no package can be found. With a lock that is never let go, the
# script gives up once its bound has passed, with apt's own message.
# usage: install_deps_lock_test.sh INSTALL_DEPS_SCRIPT
set -euo pipefail
script=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
holder_pid=''
cleanup() {
  [[ -z $holder_pid ]] || kill "$holder_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ] && { echo i386; exit 0; }\necho "dpkg stand-in: unexpected $*" >&2; exit 3\n' >"$work/bin/dpkg"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" LC_ALL=C

# hold FILE: takes FILE's lock as apt and dpkg do (fcntl, F_SETLK) in a process of its own,
# which holds it until release closes its input (descriptor 7 here, which no other process
# may inherit).
hold() {
  mkfifo "$work/holder.in"
  perl -e 'use strict; use Fcntl qw(F_SETLK F_WRLCK SEEK_SET);
    open(my $fh, "+>>", $ARGV[0]) or die "open $ARGV[0]: $!";
    my $lock = pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0);  # struct flock, x86-64
    fcntl($fh, F_SETLK, $lock) or die "lock $ARGV[0]: $!";
    $| = 1; print "locked\n"; <STDIN>;' "$1" <"$work/holder.in" >"$work/holder.out" &
  holder_pid=$!
  exec 7>"$work/holder.in"
  wait_for 'locked' "$work/holder.out" "$holder_pid" || fail "could not take the lock $1"
}
release() {
  exec 7>&-
  wait "$holder_pid" || true
  holder_pid=''
  rm -f "$work/holder.in"
}

# wait_for PATTERN FILE PID: until a line of FILE matches PATTERN (grep -E), for as long as
# PID runs, at most 120 s.
wait_for() {
  local deadline=$((SECONDS + 120))
  while ((SECONDS < deadline)); do
    grep -Eq "$1" "$2" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || { grep -Eq "$1" "$2" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}

# name|the lock held (below the test's apt folders)|STGPANEL_APT_LOCK_WAIT|what shows the
# wait (file: pattern)|let go|expected exit status|a line of the output at the end (grep -E)
cases=(
  "package lists locked (apt-get update)|state/lists/lock|600|err: waiting for that lock|yes|100|Unable to locate package"
  "dpkg locked (apt-get install)|dpkg/lock-frontend|600|out: Waiting for cache lock: Could not get lock .*/dpkg/lock-frontend|yes|100|Unable to locate package"
  "package lists locked past the bound|state/lists/lock|3|err: waiting for that lock, at most [0-9]+ s more|no|100|^E: Could not get lock .*/state/lists/lock"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name lock bound shows let_go status expected <<<"$entry"
  apt=$work/apt
  rm -rf "$apt"
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/dpkg/updates" "$apt/log"
  : >"$apt/dpkg/status"
  : >"$apt/sources.list"
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "-";
Dir::State "$apt/state";
Dir::State::status "$apt/dpkg/status";
Dir::Cache "$apt/cache";
Dir::Log "$apt/log";
CONF
  hold "$apt/$lock"
  : >"$work/out" && : >"$work/err"
  APT_CONFIG=$apt/apt.conf STGPANEL_APT_LOCK_WAIT=$bound bash "$script" >"$work/out" 2>"$work/err" 7>&- &
  pid=$!
  wait_for "${shows#*: }" "$work/${shows%%: *}" "$pid" ||
    fail "$name: the script did not show that it waits for the lock: $(cat "$work/out" "$work/err")"
  grep -q 'should another package manager hold .* lock, apt-get waits for it, at most '"$bound"' s' "$work/err" ||
    fail "$name: the script did not say before apt-get ran that it waits for a held lock: $(cat "$work/err")"
  [[ $let_go == yes ]] && release
  got=0
  wait "$pid" || got=$?
  [[ $let_go == yes ]] || release
  [[ $got == "$status" ]] ||
    fail "$name: exit status $got, not $status: $(cat "$work/out" "$work/err")"
  grep -Eq "$expected" "$work/err" ||
    fail "$name: no line \"$expected\" at the end: $(cat "$work/out" "$work/err")"
  echo "ok: $name"
done
echo "PASS: install-deps.sh waits for a package manager's lock, and gives up after its bound"

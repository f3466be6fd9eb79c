#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim: the window appears with its
# client size, a close request as from the close box ends the program with status 0, and
# the simulator received the identity query. With LIBRARY, the panel must have loaded that
# file as its transport library (an installed panel its installed library).
# Usage: panel_smoke_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST [LIBRARY]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
panel=$1 sim=$2 closer=$3 library=${4:-}

begin_session

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim"
info=$(xwininfo -id "$id")
grep -q '^  Width: 450$' <<<"$info" || fail "client width is not 450: $info"
grep -q '^  Height: 256$' <<<"$info" || fail "client height is not 256: $info"
if [[ -n "$library" ]]; then
  loaded=$(grep -o '/[^ ]*libstglink[^ ]*' "/proc/$panel_pid/maps" | sort -u || true)
  [[ "$loaded" == "$(realpath "$library")" ]] ||
    fail "the panel loaded '$loaded' as its library, not $library"
fi

close_panel "$closer"
grep -q ' < \*IDN?$' "$work/sim.log" || fail "k450sim saw no identity query: $(cat "$work/sim.log")"
echo "PASS: window $id 450x256, closed on request, status 0, identity query logged"

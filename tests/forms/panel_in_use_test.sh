#!/usr/bin/env bash
# stgpanel and another program on one controller (claim_holder, a program of the tests that
# claims the controller and holds it until it is ended). While the other holds it, the panel
# shows its box (answered here by a close request, as the operator closes it), never shows
# the main window, sends the simulator nothing and ends with status 1. Once the other has
# ended, the panel starts and holds the controller itself: the other is refused until the
# panel has ended.
# Usage: panel_in_use_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST CLAIM_HOLDER
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
panel=$1 sim=$2 closer=$3 holder=$4

begin_session

start_xvfb "$work"
start_sim "$sim"

# hold NAME: claim_holder in the background, its line in $work/NAME.out; sets other_pid.
hold() {
  "$holder" >"$work/$1.out" 2>&1 &
  other_pid=$!
  # Without its pid: one refused writes its line and ends at once.
  wait_for_line "$work/$1.out" 20 || fail "$1: claim_holder wrote nothing"
}

hold first
[[ "$(cat "$work/first.out")" == claimed ]] || fail "claim_holder did not claim: $(cat "$work/first.out")"

QT_QPA_PLATFORM=xcb "$panel" >"$work/refused.log" 2>&1 &
panel_pid=$!
box=$(wait_for_window STGPANEL 20 "$panel_pid") ||
  fail "no box appeared: $(cat "$work/refused.log")"
if xwininfo -name "K450Controller sample program" >/dev/null 2>&1; then
  fail "the main window was shown"
fi
"$closer" "$box" || fail "the box takes no close request"
await_exit "$panel_pid" 20
panel_pid=''
[[ $EXIT_STATUS -eq 1 ]] || fail "refused: status $EXIT_STATUS, not 1: $(cat "$work/refused.log")"
if grep -q ' < ' "$work/sim.log"; then
  fail "the refused panel talked to the controller: $(cat "$work/sim.log")"
fi
echo "PASS: refused while another holds the controller: box shown, nothing sent, status 1"

stop "$other_pid"
other_pid=''
start_panel "$panel"
hold second
[[ "$(cat "$work/second.out")" == "in-use "* ]] ||
  fail "claim_holder was not refused while the panel runs: $(cat "$work/second.out")"
await_exit "$other_pid" 20
other_pid=''
close_panel "$closer"
hold third
[[ "$(cat "$work/third.out")" == claimed ]] ||
  fail "the panel's claim outlived it: $(cat "$work/third.out")"
echo "PASS: the panel holds the controller while it runs and gives it up when it ends"

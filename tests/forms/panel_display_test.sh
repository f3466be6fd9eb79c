#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, as the operator uses it: a
# click on the axis button "U" refreshes the display for axis 4, and the status and
# position boxes show what the simulator reports for an axis in its start state ("Stop",
# position 0). The texts are read as the operator can read them: the box is clicked, its
# text selected and copied, and the clipboard read.
# Usage: panel_display_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3

work=$(mktemp -d)
chmod 700 "$work"
panel_pid='' sim_pid='' XVFB_PID=''
trap 'stop "$panel_pid" "$sim_pid" "$XVFB_PID"; rm -rf "$work"' EXIT

# The axis button "U", in client pixels (its place in twips over 15).
axis_u=(128 20)

# answered LINE: true when k450sim's log has a reply right after receiving LINE.
answered() {
  conversation | grep -A1 -xF -- "< $1" | tail -n +2 | grep "^> " >/dev/null
}

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim"

click "${axis_u[@]}"
await_logged 0 "Axis4:Position?" 20

answered "Axis4:SB3?" || fail "k450sim answered no status query: $(cat "$work/sim.log")"
# Exactly the refresh of an axis that is selectable and stopped, in order.
lines=$(conversation | sed -n 's/^< //p')
expected=$'*IDN?\nAxis4:SB3?\nAxis4:SB1?\nAxis4:Position?'
[[ "$lines" == "$expected" ]] || fail "k450sim received other lines: $lines"
await_text "${status_box[@]}" "Stop" 10
await_text "${position_box[@]}" "0" 10

close_panel "$closer"
echo "PASS: axis U shows \"Stop\" and position 0 from k450sim"

#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, as the operator uses it: a
# click on the axis button "U" refreshes the display for axis 4, and the status and
# position boxes show what the simulator reports for an axis in its start state ("Stop",
# position 0). The texts are read as the operator can read them: the box is clicked, its
# text selected and copied, and the clipboard read. Status texts wider than the box show
# their start, as drawn on the screen: the two software limits, which differ only in their
# fifth letter, begin alike and do not look alike.
# Usage: panel_display_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3

begin_window_run "$panel"
# The axis buttons "U" and "W", and the status box as a crop of the window.
axis_u=($(at 'optAxis(3)'))
axis_w=($(at 'optAxis(5)'))
status_crop=$(crop_of txtStatus)

# drawn_status NAME: the status box as the window draws it now, in $work/NAME.png. The
# position box is read first: the window has handled the events before that copy, the
# painting of the status box among them.
drawn_status() {
  box_text "${position_box[@]}" >/dev/null
  import -window "$id" "$work/window.png"
  convert "$work/window.png" -crop "$status_crop" +repage "$work/$1.png"
}

# answered LINE: true when k450sim's log has a reply right after receiving LINE.
answered() {
  conversation | grep -A1 -xF -- "< $1" | tail -n +2 | grep "^> " >/dev/null
}

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim" --state 1:ccw-soft-limit --state 6:cw-soft-limit

click "${axis_u[@]}"
await_logged 0 "Axis4:Position?" 20

answered "Axis4:SB3?" || fail "k450sim answered no status query: $(cat "$work/sim.log")"
# Exactly the refresh of an axis that is selectable and stopped, in order.
lines=$(conversation | sed -n 's/^< //p')
expected=$'*IDN?\nAxis4:SB3?\nAxis4:SB1?\nAxis4:Position?'
[[ "$lines" == "$expected" ]] || fail "k450sim received other lines: $lines"
await_text "${status_box[@]}" "Stop" 10
await_text "${position_box[@]}" "0" 10

# The long texts, drawn. Both begin "The C": the box's first pixels show just that much of
# either text alike, and the rest tells them apart.
from=$(mark)
click "${axis_x[@]}"
await_logged "$from" "Axis1:Position?" 20
drawn_status ccw-soft
from=$(mark)
click "${axis_w[@]}"
await_logged "$from" "Axis6:Position?" 20
drawn_status cw-soft
same_pixels ccw-soft cw-soft 24x18+0+0 || fail "the software limits begin unlike: is a start shown?"
if same_pixels ccw-soft cw-soft; then
  fail "the CW and the CCW software limit are drawn alike: the box shows the texts' ends"
fi
await_text "${status_box[@]}" "The CW software limit has been detected." 10

close_panel "$closer"
echo "PASS: axis U shows \"Stop\" and position 0 from k450sim; long status texts show their start"

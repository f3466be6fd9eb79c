#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, worked from the keyboard with
# real key and pointer events from the server (XTEST), as an operator in a hurry does:
# - the window takes the keyboard as it opens: keys typed before any click reach it (Tab
#   from "<<<" to STOP, Space: the stop command);
# - so does the position dialog: Shift+Tab into its box, 7, Tab to OK and Space, no click
#   in it, preset the position to 7;
# - Alt with a digit or a letter types nothing into "Driving speed";
# - a move button is drawn down while a mouse button holds it, the right one as the left;
#   Space, Enter and Escape on it leave it so and the jog running; Tab during the hold
#   stops the jog at once and draws the button up, and the release sends nothing more.
# Usage: panel_keyboard_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3

begin_window_run "$panel"
set_position=($(at btnSetPosition))
speed_box=($(at txtSpeed))

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim"

# Before any click.
from=$(mark)
xdotool key Tab space
await_logged "$from" "Stop 0" 20

click "${set_position[@]}"
dialog=$(wait_for_window "Position setting" 20 "$panel_pid") ||
  fail "the dialog did not open: $(cat "$work/panel.log")"
xdotool key shift+Tab 7 Tab space
await_logged "$from" "Axis1:Position 7" 20
await_gone "$dialog" 10 || fail "the dialog stayed after OK"

click "${speed_box[@]}"
xdotool key End alt+5 alt+c alt+p alt+s alt+x alt+y alt+o
await_text "${speed_box[@]}" "1000" 10

# The CW button, without the focus (it is in the speed box), held.
check_held_look

close_panel "$closer"
echo "PASS: keys reach the window and the dialog as they open; Alt with a key types nothing;" \
  "a hold is drawn for either mouse button, and Tab during it stops the jog"

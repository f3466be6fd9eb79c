#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, as the operator uses it: a
# click on the axis button "W", a click on "Position setting", -500 typed over the
# dialog's start text and OK clicked. The dialog goes, the simulator receives the preset
# for axis 6 and then the refresh of axis 6, and the position box shows -500: read as the
# operator can read it, the box clicked, its text selected and copied, the clipboard read.
# Usage: position_setting_x11_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3

begin_window_run "$panel"
axis_w=($(at 'optAxis(5)'))
set_position=($(at btnSetPosition))
new_position_box=($(at txtNewPosition dlgSetPosition))
ok_button=($(at OKButton dlgSetPosition))

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim"

click "${axis_w[@]}"
await_count 0 "Axis6:Position?" 1 20

click "${set_position[@]}"
dialog=$(wait_for_window "Position setting" 20 "$panel_pid") ||
  fail "the dialog did not open: $(cat "$work/panel.log")"
id=$dialog click "${new_position_box[@]}"
xdotool key ctrl+a type -- -500
id=$dialog click "${ok_button[@]}"

await_count 0 "Axis6:Position?" 2 20
for ((tries = 100; tries > 0; tries--)); do
  xwininfo -id "$dialog" 2>/dev/null | grep -q 'Map State: IsViewable' || break
  sleep 0.1
done
((tries > 0)) || fail "the dialog is still open after OK"

# After the identity query and the refresh of the axis click, exactly the preset and then
# the refresh of axis 6.
lines=$(conversation | sed -n 's/^< //p' | sed '1,/^Axis6:Position?$/d')
[[ "$(head -n 1 <<<"$lines")" == "Axis6:Position -500" ]] ||
  fail "the preset did not come first after the axis click: $lines"
[[ "$(tail -n 1 <<<"$lines")" == "Axis6:Position?" ]] ||
  fail "the refresh did not end with the position query: $lines"
grep -qxF -- "Axis6:SB3?" <<<"$lines" || fail "the refresh sent no status query: $lines"

await_text "${position_box[@]}" "-500" 10

close_panel "$closer"
echo "PASS: axis 6 preset to -500 through the dialog; the position box shows -500"

#!/usr/bin/env bash
# The position setting in the real program, in a real X window (Xvfb), against a real
# k450sim, worked with real pointer and key events: select axis W, open the dialog, type
# -500 and press OK. The simulator receives the preset for axis 6, the dialog goes, and
# the position box shows -500 (read back through the clipboard, as an operator copies it).
# Usage: position_setting_x11_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST X11_OPERATOR
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
panel=$1 sim=$2 closer=$3 operator=$4

work=$(mktemp -d)
chmod 700 "$work"
panel_pid='' sim_pid='' XVFB_PID=''
trap 'stop "$panel_pid" "$sim_pid" "$XVFB_PID"; rm -rf "$work"' EXIT

# Centres of the controls, in pixels of their window's client area.
readonly axis_w='192 20' set_position='396 132' position_box='300 137'
readonly new_position_box='100 28' ok_button='48 60'

# until_true SECONDS COMMAND...: retries COMMAND until it succeeds, within the bound.
until_true() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }
logged() { grep -q -- " < $1\$" "$work/sim.log"; }

start_xvfb "$work"
export STGLINK_DEVICE_ROOT="$work/root"
"$sim" --log "$work/sim.log" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
wait_for_line "$work/sim.out" 20 || fail "k450sim was not ready: $(cat "$work/sim.err")"

QT_QPA_PLATFORM=xcb "$panel" >"$work/panel.log" 2>&1 &
panel_pid=$!
main=$(wait_for_window "K450Controller sample program" 20 "$panel_pid") ||
  fail "no main window appeared: $(cat "$work/panel.log")"

# shellcheck disable=SC2086 # the places are two words
"$operator" click "$main" $axis_w || fail "could not click the axis button W"
until_true 20 logged 'Axis6:Position?' || fail "selecting W refreshed nothing: $(cat "$work/sim.log")"

"$operator" click "$main" $set_position || fail "could not click Position setting"
dialog=$(wait_for_window "Position setting" 20 "$panel_pid") ||
  fail "the dialog did not open: $(cat "$work/panel.log")"
"$operator" click "$dialog" $new_position_box
"$operator" key ctrl+a
"$operator" type -500
"$operator" click "$dialog" $ok_button

until_true 20 not_viewable "$dialog" || fail "the dialog is still open after OK"
until_true 20 logged 'Axis6:Position -500' || fail "no preset reached k450sim: $(cat "$work/sim.log")"
preset_line=$(grep -n -- ' < Axis6:Position -500$' "$work/sim.log" | cut -d: -f1)
query_after() { tail -n +"$preset_line" "$work/sim.log" | grep -q -- ' < Axis6:Position?$'; }
until_true 20 query_after || fail "no refresh followed the preset: $(cat "$work/sim.log")"

# The position box as the operator sees it: select its text and copy it.
shown=''
read_position_box() {
  "$operator" click "$main" $position_box &&
    "$operator" key ctrl+a && "$operator" key ctrl+c &&
    shown=$("$operator" clipboard) && [[ "$shown" == "-500" ]]
}
until_true 20 read_position_box || fail "the position box shows \"$shown\", not -500"

"$closer" "$main" || fail "the close request could not be sent"
await_exit "$panel_pid" 20
panel_pid=''
[[ $EXIT_STATUS -eq 0 ]] || fail "stgpanel ended with status $EXIT_STATUS: $(cat "$work/panel.log")"
echo "PASS: axis 6 preset to -500 through the dialog, the position box shows -500"

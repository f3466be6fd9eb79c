#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, as the operator uses it: a
# click on the axis button "U" refreshes the display for axis 4, and the status and
# position boxes show what the simulator reports for an axis in its start state ("Stop",
# position 0). The texts are read as the operator can read them: the box is clicked, its
# text selected and copied, and the clipboard read.
# Usage: panel_display_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
# Exits 77 (skipped) when the simulator answers no status query at all, after checking
# that the window shows the missing reply as such.
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
panel=$1 sim=$2 closer=$3

work=$(mktemp -d)
chmod 700 "$work"
panel_pid='' sim_pid='' XVFB_PID=''
trap 'stop "$panel_pid" "$sim_pid" "$XVFB_PID"; rm -rf "$work"' EXIT

# Centres of the controls in client pixels (their places in twips over 15).
axis_u=(128 20)
status_box=(348 176)
position_box=(300 137)

# The operator's hands, as real pointer and key events from the server (XTEST), and the
# clipboard's text.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
keys() { xdotool key "$@"; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# box_text X Y EXPECTED: clicks the box, selects and copies its whole text, and waits
# until the clipboard holds EXPECTED; fails with what it held otherwise.
box_text() {
  local x=$1 y=$2 expected=$3 held='' tries
  click "$id" "$x" "$y"
  keys ctrl+a ctrl+c
  for ((tries = 100; tries > 0; tries--)); do
    held=$(clipboard || true)
    [[ "$held" == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "the box at $x,$y shows \"$held\", not \"$expected\"; k450sim's log: $(cat "$work/sim.log")"
}

# received LINE: true when k450sim's log has LINE as received from the panel.
received() { grep -qxF -- "< $1" <(cut -d' ' -f2- "$work/sim.log"); }

# answered LINE: true when k450sim's log has a reply right after receiving LINE.
answered() {
  cut -d' ' -f2- "$work/sim.log" | grep -A1 -xF -- "< $1" | tail -n +2 | grep -q '^> '
}

start_xvfb "$work"
export STGLINK_DEVICE_ROOT="$work/root"
"$sim" --log "$work/sim.log" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
wait_for_line "$work/sim.out" 20 || fail "k450sim was not ready: $(cat "$work/sim.err")"

QT_QPA_PLATFORM=xcb "$panel" >"$work/panel.log" 2>&1 &
panel_pid=$!
id=$(wait_for_window "K450Controller sample program" 20 "$panel_pid") ||
  fail "no window appeared: $(cat "$work/panel.log")"

click "$id" "${axis_u[@]}"
for ((tries = 200; tries > 0; tries--)); do
  received "Axis4:Position?" && break
  sleep 0.1
done
received "Axis4:Position?" || fail "no position query for axis 4: $(cat "$work/sim.log")"

skipped=''
if answered "Axis4:SB3?"; then
  # Exactly the refresh of an axis that is selectable and stopped, in order.
  lines=$(cut -d' ' -f2- "$work/sim.log" | sed -n 's/^< //p')
  expected=$'*IDN?\nAxis4:SB3?\nAxis4:SB1?\nAxis4:Position?'
  [[ "$lines" == "$expected" ]] || fail "k450sim received other lines: $lines"
  box_text "${status_box[@]}" "Stop"
  box_text "${position_box[@]}" "0"
else
  box_text "${status_box[@]}" "Receiving error has occurred."
  box_text "${position_box[@]}" "0"
  skipped=yes
fi

"$closer" "$id" || fail "the close request could not be sent"
await_exit "$panel_pid" 20
panel_pid=''
[[ $EXIT_STATUS -eq 0 ]] || fail "stgpanel ended with status $EXIT_STATUS: $(cat "$work/panel.log")"
if [[ -n "$skipped" ]]; then
  echo "SKIPPED: k450sim answers no status query; the window showed the missing reply as such"
  exit 77
fi
echo "PASS: axis U shows \"Stop\" and position 0 from k450sim"

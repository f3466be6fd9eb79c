#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, moving axis X as the operator
# does, with real pointer events from the server (XTEST): a step of 100 pulses CW moves
# the position count by 100; a held jog moves and stops when the button comes up; an
# origin return ends at 0; a jog into the CW end of the travel shows the CW limit; a held
# jog whose window loses the focus to another window stops there, and its release sends
# nothing more; a jog whose style the keyboard changes during the hold still stops on
# release; after a step the focus is on its button, not in a drive field. The boxes are
# read as the operator can read them: clicked, selected, copied.
# Usage: panel_motion_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3

begin_window_run "$panel"

cw_end=3000 # the CW end of axis X's travel, in pulses from its origin

step_line=$(step_line 100)

start_xvfb "$work"
start_panel_with_sim "$panel" "$sim" --travel "1:-100000,$cw_end"

# A step of 100 pulses CW.
click "${step[@]}"
from=$(mark)
click "${move_cw[@]}"
await_logged "$from" "$step_line" 20
await_end "$from" 30
moved=$(box_text "${position_box[@]}")
[[ "$moved" == "100" ]] || fail "after a step of 100 pulses CW the position shows \"$moved\""
await_text "${status_box[@]}" "Stop" 10

# A held jog: it moves while the button is down and stops when it comes up.
click "${continuous[@]}"
from=$(mark)
press "${move_cw[@]}"
await_logged "$from" "$jog_line" 20
for ((tries = 100; tries > 0; tries--)); do
  (($(last_position "$from") > 300)) && break
  sleep 0.1
done
((tries > 0)) || fail "the held jog did not move the axis past 300: $(positions "$from" | tr '\n' ' ')"
release
await_logged "$from" "Stop 0" 20
sleep 0.3
stopped=$(box_text "${position_box[@]}")
sleep 0.5
click "${axis_x[@]}" # selects axis X again, which refreshes the display
await_text "${position_box[@]}" "$stopped" 10
[[ "$stopped" =~ ^[0-9]+$ ]] && ((stopped > 300 && stopped < cw_end)) ||
  fail "the jog stopped at \"$stopped\""
await_text "${status_box[@]}" "Stop" 10

# A held jog whose move style is changed from the keyboard during the hold (Tab from the
# button into the style group, Down to "Step movement"): the release stops the jog and starts
# nothing else; the next release, in the step style, is the step.
from=$(mark)
press "${move_cw[@]}"
await_logged "$from" "$jog_line" 20
xdotool key Tab Tab Tab Down
release
await_logged "$from" "Stop 0" 20
click "${move_cw[@]}"
await_logged "$from" "$step_line" 20
await_end "$from" 30
after "$from" | awk -v step="< $step_line" '
  $0 == "< Stop 0" && !stepped { stopped = 1 }
  $0 == step { stepped++ }
  $0 == "< MotionAll?" && !stepped { early = 1 }
  END { exit !(stopped && stepped == 1 && !early) }' ||
  fail "the release of a jog whose style changed did not just stop it: $(after "$from" | grep '^< ' | head)"
await_text "${status_box[@]}" "Stop" 10

# After the step the focus is back on its move button: a key typed now changes no drive
# field, and the next step goes out with the same initial speed.
xdotool key 5
from=$(mark)
click "${move_cw[@]}"
await_logged "$from" "$step_line" 20
await_end "$from" 30

# An origin return, with either button: it ends at the origin.
click "${origin[@]}"
from=$(mark)
click "${move_ccw[@]}"
await_logged "$from" "$origin_line" 20
after "$from" | grep '^< ' | head -n 2 | diff - <(printf '< %s\n< %s\n' "$method_line" "$origin_line") >/dev/null ||
  fail "the origin return did not begin with the method and the origin lines: $(after "$from" | head)"
await_end "$from" 60
await_text "${position_box[@]}" "0" 10

# A jog into the CW end of the travel: the axis stops there and the display says so.
click "${continuous[@]}"
from=$(mark)
press "${move_cw[@]}"
await_logged "$from" "$jog_line" 20
for ((tries = 300; tries > 0; tries--)); do
  (($(last_position "$from") == cw_end)) && break
  sleep 0.1
done
((tries > 0)) || fail "the jog did not reach the CW end: $(positions "$from" | tail -n 5 | tr '\n' ' ')"
release
await_logged "$from" "Stop 0" 20
await_text "${status_box[@]}" "The CW limit has been detected." 10
await_text "${position_box[@]}" "$cw_end" 10

# A held jog (CCW, away from the limit) whose window loses the focus to another window:
# the jog stops while the button is still down, and the release sends nothing more.
xmessage -name other-window -geometry +700+700 "another window" >/dev/null 2>&1 &
other_pid=$!
other=$(wait_for_window other-window 20 "$other_pid") || fail "no other window appeared"
from=$(mark)
press "${move_ccw[@]}"
await_logged "$from" "$jog_ccw_line" 20
for ((tries = 100; tries > 0; tries--)); do
  (($(last_position "$from") < cw_end - 100)) && break
  sleep 0.1
done
((tries > 0)) || fail "the CCW jog did not move the axis off the CW end"
xdotool windowfocus "$other"
await_logged "$from" "Stop 0" 10
release
# The click's refresh comes after whatever the release sent.
marked=$(mark)
click "${axis_x[@]}"
await_logged "$marked" "Axis1:SB3?" 10
stops=$(received "$from" "Stop 0")
((stops == 1)) || fail "the jog that lost its window sent $stops stop commands: $(after "$from" | grep '^< ')"

close_panel "$closer"
echo "PASS: step +100, a held jog stopped at $stopped, origin return to 0, CW limit at $cw_end," \
  "a jog stopped when its window lost the focus"

#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a k450sim that misbehaves on purpose, worked
# as the operator works it (real pointer and key events; the boxes read by copying them).
# One fault a run, named by CASE:
#   silent      no reply to the status queries: "Receiving error has occurred." during and
#               after a step move, whose wait still ends; a held jog stops on release
#   no_cr       motion and position replies without their carriage return: the wait of an
#               origin return ends at its first motion query, the position reads 0
#   late        a status reply and a motion reply past the deadline: "Receiving error has
#               occurred.", and the wait of a step move ends
#   trickle     replies in single bytes: joined while they come within the deadline; a
#               reply cut off by the deadline reads as none
#   not_number  replies without a number read as 0: "Axis selection is impossible",
#               position 0, and a wait that ends at once
#   huge        numbers beyond every range read as the nearest limit; a wait that the
#               controller never ends is ended by STOP
#   flood       floods without a carriage return in place of replies
#   vanish_step the device goes at the first motion query of a step move: the wait ends,
#               "Transmission error has occurred." and position 0; STOP and Close still work
#   vanish_jog  the device goes in the middle of a held jog and comes back: the release
#               still ends the jog in the window; the old panel stays cut off, a new one
#               finds the controller again and stops the jog that ran on
#   killed      k450sim killed (SIGKILL) in the middle of a step move: as a device that went
#   identity    no reply to the identity query: the start-up message, and the program ends
#   stale_start a late position reply that the panel gave up on: the panel is closed before
#               it comes, a panel started after it came still finds the controller
#   slow_refresh no reply to the status and position queries, so that a refresh holds the
#               window two seconds: a jog's release and a click on STOP that come during a
#               refresh are handled as soon as it returns, before any further refresh
# Every run checks that no exchange lasted longer than its bound (one second for the
# reply, plus one read), and that the window keeps answering and closes with status 0.
# Usage: panel_fault_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST CASE
#   (ctest runs each case as panel_fault_CASE_under_xvfb: ctest -R panel_fault_silent)
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/x11_session.sh"
source "$here/../../scripts/x11_panel.sh"
(($# == 4)) || fail "usage: $0 STGPANEL K450SIM X11_CLOSE_REQUEST CASE"
panel=$1 sim=$2 closer=$3 case=$4

begin_window_run "$panel"

title="K450Controller sample program"
# The longest an exchange may take: the reply's deadline of one second, plus the one read
# that may end past it (a read waits one second at most), plus room for a loaded machine.
bound_ms=2500

# longest_gap FROM TO: between the marks FROM and TO, the longest time between two lines the
# panel sent, read from their time stamps: "MILLISECONDS EARLIER-LINE -> LATER-LINE".
longest_gap() {
  log_since "$1" "$2" | awk -F'[T:Z ]' '
    $6 == "<" {
      t = ($2 * 3600 + $3 * 60 + $4) * 1000
      if (seen && t - last > worst) { worst = t - last; pair = line " -> " $0 }
      last = t; line = $0; seen = 1
    }
    END { printf "%d %s\n", worst, pair }'
}

# check_bounded FROM TO: between the marks FROM and TO, where the panel talks without a
# pause, no two lines it sent lie further apart than the bound of one exchange.
check_bounded() {
  local worst
  worst=$(longest_gap "$1" "$2")
  ((${worst%% *} <= bound_ms)) || fail "an exchange took ${worst%% *} ms: ${worst#* }"
  echo "longest exchange: ${worst%% *} ms"
}

# wait_ended MARK: the wait of the move begun after MARK sent one motion query, no more.
wait_ended() {
  (($(received "$1" "MotionAll?") == 1)) || fail "the wait went on: $(after "$1" | grep '^< ')"
}

# stop_stops: a click on STOP sends the stop command, and the status then reads "Stop".
stop_stops() {
  local from
  from=$(mark)
  click "${stop_button[@]}"
  await_logged "$from" "Stop 0" 5
  await_text "${status_box[@]}" "Stop" 30
}

# quiet MARK LINE SECONDS: LINE is not received for that long after MARK.
quiet() {
  sleep "$3"
  (($(received "$1" "$2") == 0)) || fail "\"$2\" was still sent: $(after "$1" | grep '^< ' | head)"
}

# refreshes_before_stop MARK: how many refreshes began after MARK before "Stop 0" came.
refreshes_before_stop() {
  after "$1" | awk '$0 == "< Stop 0" { stop = 1 } !stop && $0 == "< Axis1:SB3?" { n++ } END { print n + 0 }'
}

# handled_after_refresh MARK BEGUN: "Stop 0" follows the refresh that was under way when the
# operator acted (at most BEGUN refreshes since MARK), with no further refresh between.
handled_after_refresh() {
  await_logged "$1" "Stop 0" 30
  local before
  before=$(refreshes_before_stop "$1")
  ((before <= $2)) ||
    fail "$before refreshes began before \"Stop 0\", $2 had when the operator acted: $(after "$1" | grep '^< ')"
}

case_slow_refresh() {
  # A held jog, released while the first refresh of its timer waits for its replies.
  click "${continuous[@]}"
  local from begun
  from=$(mark)
  press "${move_cw[@]}"
  await_logged "$from" "$jog_line" 30
  await_count "$from" "Axis1:SB3?" 1 30
  release
  begun=$(received "$from" "Axis1:SB3?")
  handled_after_refresh "$from" "$begun"
  # STOP, clicked while a refresh of a step move's wait waits for its replies.
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_count "$from" "Axis1:SB3?" 1 30
  click "${stop_button[@]}"
  begun=$(received "$from" "Axis1:SB3?")
  handled_after_refresh "$from" "$begun"
  echo "PASS: a release and STOP during a slow refresh were handled when it returned, before the next"
}

case_stale_start() {
  local from
  from=$(mark)
  click "${axis_y[@]}"
  await_logged "$from" "Axis2:Position?" 30
  await_text "${position_box[@]}" "0" 30
  close_panel "$closer"
  # The reply comes after the panel has given up on it, and waits in the device.
  await_reply "$from" "Axis2:Position?" 30
  start_panel "$panel"
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Stop" 30
  echo "PASS: a panel started after one that left a late reply unread found the controller"
}

case_silent() {
  # A step of 100 pulses: the refreshes of its wait get no status reply.
  local from
  from=$(mark)
  step_move 100
  await_logged "$from" "$(step_line 100)" 30
  await_end "$from" 20
  check_bounded "$from" "$(mark)"
  await_text "${status_box[@]}" "Receiving error has occurred." 30
  await_text "${position_box[@]}" "-400" 30
  # A held jog, its refreshes as slow: the release still stops it.
  click "${continuous[@]}"
  from=$(mark)
  press "${move_cw[@]}"
  await_logged "$from" "$jog_line" 30
  await_count "$from" "Axis1:SB3?" 1 30
  release
  await_logged "$from" "Stop 0" 5
  local stopped
  stopped=$(mark)
  check_bounded "$from" "$stopped"
  # STOP's own refresh, and then no more: the timer is off.
  await_count "$stopped" "Axis1:Position?" 1 5
  quiet "$(mark)" "Axis1:SB3?" 1
  echo "PASS: no status reply: \"Receiving error has occurred.\", the step's wait ended, the jog stopped on release"
}

case_no_cr() {
  # An origin return from -5000: its first motion query gets no whole reply.
  click "${origin[@]}"
  local from
  from=$(mark)
  click "${move_cw[@]}"
  await_logged "$from" "$origin_line" 30
  await_count "$from" "Axis1:Position?" 1 30
  check_bounded "$from" "$(mark)"
  wait_ended "$from"
  # The wait has ended, the axis still runs: the operator sees it, position 0.
  await_text "${status_box[@]}" "Origin detection" 30
  await_text "${position_box[@]}" "0" 30
  wait_ended "$from"
  stop_stops
  await_text "${position_box[@]}" "0" 30
  echo "PASS: no carriage return: the origin return's wait ended, the position read 0, STOP stopped"
}

case_late() {
  # The first status reply comes after the deadline.
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Receiving error has occurred." 30
  # The first motion query of a step of 5000 pulses is answered late too.
  local from
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_count "$from" "Axis1:Position?" 1 30
  check_bounded "$from" "$(mark)"
  wait_ended "$from"
  await_text "${status_box[@]}" "Moving" 30
  stop_stops
  echo "PASS: late replies: \"Receiving error has occurred.\", the step's wait ended, STOP stopped"
}

case_trickle() {
  # Status and position in single bytes, 150 ms apart: the panel joins them.
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Stop" 30
  await_text "${position_box[@]}" "-500" 30
  # Then the position 700 ms a byte: the deadline passes before its end, so no position.
  # STOP, clicked at once, is handled after the refresh.
  local from
  from=$(mark)
  click "${axis_x[@]}"
  click "${stop_button[@]}"
  await_logged "$from" "Stop 0" 30
  check_bounded "$from" "$(mark)"
  [[ "$(next_received "$from" "Axis1:Position?")" == "Stop 0" ]] ||
    fail "STOP did not follow the position query: $(after "$from" | grep '^< ')"
  await_count "$from" "Axis1:Position?" 2 30
  box_text "${position_box[@]}" >/dev/null # the window answers
  echo "PASS: single bytes joined within the deadline; a reply cut off by it ended the exchange in time"
}

case_not_number() {
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Axis selection is impossible" 30
  await_text "${position_box[@]}" "0" 30
  # A motion reply without a number ends the wait at once.
  local from
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_count "$from" "Axis1:Position?" 1 30
  wait_ended "$from"
  await_text "${status_box[@]}" "Moving" 30
  stop_stops
  echo "PASS: replies without a number read as 0: axis not selectable, position 0, the wait ended"
}

case_huge() {
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Moving" 30
  await_text "${position_box[@]}" "2147483647" 30
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Stop" 30
  await_text "${position_box[@]}" "-2147483648" 30
  # Every motion reply is huge: the step of 100 pulses ends, the wait does not.
  local from
  from=$(mark)
  step_move 100
  await_logged "$from" "$(step_line 100)" 30
  await_text "${position_box[@]}" "-400" 30
  local polled
  polled=$(mark)
  await_count "$polled" "MotionAll?" 50 30
  from=$(mark)
  click "${stop_button[@]}"
  await_logged "$from" "Stop 0" 5
  await_count "$from" "Axis1:Position?" 2 30
  check_bounded "$polled" "$(mark)"
  local ended
  ended=$(mark)
  quiet "$ended" "MotionAll?" 1
  echo "PASS: huge numbers read as the limits; STOP ended a wait that the controller did not"
}

case_flood() {
  # 600000 bytes in place of the SB3 reply: no reply, and the next query is answered.
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Receiving error has occurred." 30
  await_text "${position_box[@]}" "-500" 30
  # Three million bytes in place of the first motion reply of a step of 5000 pulses.
  local from
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_count "$from" "Axis1:Position?" 1 20
  wait_ended "$from"
  local cut
  cut=$(mark)
  click "${stop_button[@]}"
  await_logged "$cut" "Stop 0" 30
  await_count "$cut" "Axis1:Position?" 1 30
  check_bounded "$from" "$(mark)"
  box_text "${status_box[@]}" >/dev/null # the window answers
  echo "PASS: floods: no reply, the step's wait ended, STOP went out"
}

case_vanish_step() {
  local from
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_logged "$from" "MotionAll?" 30
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  await_text "${position_box[@]}" "0" 30
  # STOP cannot reach the controller, and changes nothing else.
  click "${stop_button[@]}"
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  echo "PASS: the device went mid-move: the wait ended, \"Transmission error has occurred.\", position 0"
}

case_vanish_jog() {
  click "${continuous[@]}"
  local from
  from=$(mark)
  press "${move_cw[@]}"
  await_logged "$from" "$jog_line" 30
  # Gone at the ninth line, while the button is still held; the refreshes go on failing.
  local tries
  for ((tries = 100; tries > 0; tries--)); do
    after "$from" | grep '^! fault: vanish: the device is withdrawn' >/dev/null && break
    sleep 0.1
  done
  ((tries > 0)) || fail "the device did not go: $(after "$from")"
  sleep 0.3
  release
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  await_text "${position_box[@]}" "0" 30
  # The controller comes back; this panel's connection does not.
  wait_for_lines "$work/sim.out" 2 20 || fail "k450sim did not publish its device again"
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  close_panel "$closer"
  # A panel started anew finds it, with the jog that ran on, and stops it.
  from=$(mark)
  start_panel "$panel"
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Moving" 30
  click "${stop_button[@]}"
  await_logged "$from" "Stop 0" 5
  await_text "${status_box[@]}" "Stop" 30
  local position
  position=$(box_text "${position_box[@]}")
  [[ "$position" =~ ^[0-9]+$ ]] && ((position > 1000)) || fail "the jog stopped at \"$position\""
  echo "PASS: the device went mid-jog and came back: the release ended the jog in the window" \
    "(its stop could not go out), a new panel stopped the jog in the controller at $position"
}

case_killed() {
  local from
  from=$(mark)
  step_move 5000
  await_logged "$from" "$(step_line 5000)" 30
  await_count "$from" "MotionAll?" 20 30
  kill -KILL "$sim_pid"
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=''
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  await_text "${position_box[@]}" "0" 30
  click "${stop_button[@]}"
  await_text "${status_box[@]}" "Transmission error has occurred." 30
  echo "PASS: k450sim killed mid-move: the wait ended, \"Transmission error has occurred.\", position 0"
}

case_identity() {
  QT_QPA_PLATFORM=xcb "$panel" >"$work/panel.log" 2>&1 &
  panel_pid=$!
  local box
  box=$(wait_for_window STGPANEL 20 "$panel_pid") ||
    fail "no start-up message appeared: $(cat "$work/panel.log")"
  if xwininfo -name "$title" >/dev/null 2>&1; then fail "the main window was shown"; fi
  "$closer" "$box" || fail "the message takes no close request"
  await_exit "$panel_pid" 20
  panel_pid=''
  [[ $EXIT_STATUS -eq 1 ]] || fail "stgpanel ended with status $EXIT_STATUS, not 1"
  [[ "$(conversation | grep '^< ')" == "< *IDN?" ]] || fail "more than the identity query was sent"
  echo "PASS: no identity reply: the start-up message, status 1"
}

case $case in
  silent) faults=(--position 1:-500 --fault silent,on=status) ;;
  no_cr) faults=(--position 1:-5000 --fault no-cr,on=motion+position) ;;
  late) faults=(--position 1:-500 --fault late,on=status,times=1
    --fault late,on=motion,after=3,times=1) ;;
  trickle) faults=(--position 1:-500 --fault trickle=150,on=status+position,times=3
    --fault trickle=700,on=position,times=1) ;;
  not_number) faults=(--position 1:-500 --fault not-number,on=status,times=1
    --fault not-number=NaN,on=position,times=1 --fault not-number=,on=motion) ;;
  huge) faults=(--position 1:-500 --fault huge,on=status+position,times=3
    --fault huge=-400,on=position,times=1 --fault huge,on=motion) ;;
  flood) faults=(--position 1:-500 --fault flood=600000,on=status,times=1
    --fault flood=3000000,on=motion,times=1) ;;
  vanish_step) faults=(--position 1:-500 --fault vanish,on=motion) ;;
  vanish_jog) faults=(--fault vanish=1500,after=8,times=1) ;;
  killed) faults=(--position 1:-500) ;;
  identity) faults=(--fault silent,on=idn) ;;
  stale_start) faults=(--fault late=1500,on=position,after=1,times=1) ;;
  slow_refresh) faults=(--fault silent,on=status+position,after=1) ;;
  *) fail "no case $case" ;;
esac

start_xvfb "$work"
if [[ $case == identity ]]; then
  start_sim "$sim" "${faults[@]}"
  case_identity
  exit 0
fi
start_panel_with_sim "$panel" "$sim" "${faults[@]}"
"case_$case"
kill -0 "$panel_pid" 2>/dev/null || fail "stgpanel is gone: $(cat "$work/panel.log")"
close_panel "$closer"
[[ -z "$sim_pid" ]] || kill -0 "$sim_pid" 2>/dev/null || fail "k450sim is gone: $(cat "$work/sim.err")"

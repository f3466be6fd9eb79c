#!/usr/bin/env bash
# stgpanel in a real X window (Xvfb) against a real k450sim, ended by a signal as a logout,
# a shutdown or Ctrl+C ends it: whatever runs is stopped ("Stop 0"), the connection is
# closed and the program ends with status 0. One case a run, named by CASE:
#   term_jog   SIGTERM while a jog is held: the jog stops, although the button is still
#              down; a panel started anew finds the axis stopped
#   hup_step   SIGHUP during the wait of a step move: STOP ends the wait, no motion query
#              follows, and the program ends
#   int_idle   SIGINT while nothing moves
#   term_box   SIGTERM while the message of a refused field is open
#   term_dialog SIGTERM while the position-setting dialog is open: no preset is sent
# Usage: panel_session_end_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST CASE
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3 case=$4

begin_window_run "$panel"
speed_box=($(at txtLSpeed))
set_position=($(at btnSetPosition))

# ended_by SIGNAL FROM: the signal to the panel; "Stop 0" goes out after FROM and the
# program ends with status 0.
ended_by() {
  kill -s "$1" "$panel_pid"
  await_logged "$2" "Stop 0" 10
  await_exit "$panel_pid" 20
  panel_pid=''
  [[ $EXIT_STATUS -eq 0 ]] || fail "stgpanel ended with status $EXIT_STATUS after SIG$1: $(cat "$work/panel.log")"
}

case_term_jog() {
  click "${continuous[@]}"
  local from
  from=$(mark)
  press "${move_cw[@]}"
  await_logged "$from" "$jog_line" 10
  await_count "$from" "Axis1:Position?" 2 10
  ended_by TERM "$from"
  release
  # The axis stands: a new panel (after one that was ended mid-jog) shows "Stop".
  start_panel "$panel"
  click "${axis_x[@]}"
  await_text "${status_box[@]}" "Stop" 10
  close_panel "$closer"
}

case_hup_step() {
  local from
  from=$(mark)
  step_move 100000
  await_logged "$from" "$(step_line 100000)" 10
  await_count "$from" "MotionAll?" 5 10
  ended_by HUP "$from"
  local stopped
  stopped=$(conversation | grep -nxF '< Stop 0' | tail -n 1 | cut -d: -f1)
  (($(after "$stopped" | grep -cxF '< MotionAll?' || true) == 0)) ||
    fail "motion queries after the stop: $(after "$stopped" | grep '^< ')"
}

case_int_idle() {
  # A program started in the background by a script ignores SIGINT; a terminal's Ctrl+C
  # reaches one whose SIGINT is in its default state. (No other panel ran before this one:
  # its stop could not be mistaken for this one's.)
  printf '#!/bin/sh\nexec env --default-signal=INT %q\n' "$panel" >"$work/panel-with-int"
  chmod +x "$work/panel-with-int"
  start_panel "$work/panel-with-int"
  ended_by INT "$(mark)"
}

case_term_box() {
  click "${speed_box[@]}"
  xdotool key ctrl+a type 0
  click "${continuous[@]}"
  local from
  from=$(mark)
  press "${move_cw[@]}"
  wait_for_window STGPANEL 10 "$panel_pid" >/dev/null || fail "the refusal's message did not open"
  release
  ended_by TERM "$from"
}

case_term_dialog() {
  click "${set_position[@]}"
  wait_for_window "Position setting" 10 "$panel_pid" >/dev/null || fail "the dialog did not open"
  local from
  from=$(mark)
  ended_by TERM "$from"
  (($(after "$from" | grep -c '^< Axis1:Position -\?[0-9]' || true) == 0)) ||
    fail "a preset was sent: $(after "$from" | grep '^< ')"
}

case $case in
  term_jog | hup_step | int_idle | term_box | term_dialog) ;;
  *) fail "no case $case" ;;
esac

start_xvfb "$work"
if [[ $case == int_idle ]]; then
  start_sim "$sim" # the case starts its own panel
else
  start_panel_with_sim "$panel" "$sim"
fi
"case_$case"
kill -0 "$sim_pid" 2>/dev/null || fail "k450sim is gone: $(cat "$work/sim.err")"
echo "PASS: $case: stopped, closed, status 0"

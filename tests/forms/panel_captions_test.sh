#!/usr/bin/env bash
# Every caption of the panel's two windows drawn whole, read from what a real X window
# (Xvfb, the xcb platform) shows against a real k450sim: the labels, the frames' titles,
# the option buttons, the push buttons and the axis buttons, with the captions that each
# move style gives the move buttons; and every label beside its field. At 96 DPI and at
# 144 DPI (QT_SCALE_FACTOR=1.5: Qt draws the windows and their text one and a half times
# as large, as on a 144-DPI screen). caption_check, beside stgpanel and run on the same
# display at the same scale, reads each screenshot: each caption drawn unclipped in the
# control's font must lie inside the part of its box that shows it, and the window's ink
# there must be that caption's.
# Usage: panel_captions_test.sh STGPANEL K450SIM X11_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
source "$(dirname "$0")/../../scripts/x11_panel.sh"
panel=$1 sim=$2 closer=$3
checker=$(dirname "$panel")/caption_check
[[ -x "$checker" ]] || fail "no caption_check beside $panel"

begin_window_run "$panel"
start_xvfb "$work"

# scaled X Y: a place in pixels of the window as pixels of the screen at this run's scale.
scaled() { awk -v s="$QT_SCALE_FACTOR" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'; }
# click_on NAME [WINDOW WINDOW_ID]: a click on the control's centre.
click_on() {
  local window=${2:-K400Control} window_id=${3:-$id}
  xdotool mousemove --window "$window_id" $(scaled $(at "$1" "$window")) click 1
}
# The pointer on a place of the window where no control lies (clear_place).
park_pointer() { xdotool mousemove --window "$2" $(scaled ${clear_place[$1]}); }
# read_captions WINDOW SHOT [CHECK]...: caption_check on the display, at this run's scale.
read_captions() { QT_QPA_PLATFORM=xcb "$checker" "$1" "$2" 0 0 "${@:3}"; }
# check_captions WINDOW WINDOW_ID [CHECK]...: every caption of the window whole.
check_captions() {
  park_pointer "$1" "$2"
  await_whole_captions "$1" "$2" "at scale $QT_SCALE_FACTOR" "${@:3}"
}

for scale in 1 1.5; do
  export QT_SCALE_FACTOR=$scale
  start_panel_with_sim "$panel" "$sim"
  check_captions K400Control "$id" "${caption_besides[@]}"
  for style in 'optMoveStyle(1)' 'optMoveStyle(2)' 'optMoveStyle(0)'; do
    click_on "$style"
    # The focus into a field: a style's frame of the focus around a caption is no part of
    # it.
    click_on txtLSpeed
    read -ra captions <<<"${style_captions[$style]}"
    check_captions K400Control "$id" "${captions[@]}"
  done
  click_on btnSetPosition
  dialog=$(wait_for_window "Position setting" 20 "$panel_pid") ||
    fail "the dialog did not open: $(cat "$work/panel.log")"
  check_captions dlgSetPosition "$dialog"
  click_on CancelButton dlgSetPosition "$dialog"
  await_gone "$dialog" 20 || fail "Cancel did not close the dialog"
  close_panel "$closer"
  stop "$sim_pid"
  sim_pid=''
done
echo "PASS: every caption of both windows drawn whole at 96 and 144 DPI, each label beside its field"

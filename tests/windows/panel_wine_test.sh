#!/usr/bin/env bash
# STGPANEL.EXE in a real window under Wine on a virtual display (Xvfb), from its deployed
# folder, against k450sim.exe in the same Wine prefix (a copy of the build's panel prefix of
# its own), worked as the operator works it with real pointer and key events (xdotool).
# What was sent is read from k450sim.exe's log, the windows by their titles, the message
# boxes by what they copy (Ctrl+C copies a box's title, text and buttons) and their icons
# from screenshots, the boxes of the main window as the operator copies them.
# usage: panel_wine_test.sh CASE WINE64 PREFIX WORK PANEL_DIR K450SIM_EXE [FILE]...
#   CASE: startup, no-controller, no-answer, other-series, jog, session-end, step-wait, stop-wait,
#   position, keyboard;
#   native-form (window_probe.exe a FILE); captions (caption_check.exe a FILE);
#   startup-bench runs bench_wine_panel_startup.exe (a FILE, with plain_window.exe) for
#   REPETITIONS rounds (default 2) and prints its figures.
# The FILEs are copied into the panel's folder for the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x11_session.sh"
source "$here/../../scripts/x11_panel.sh"

[[ $# -ge 6 ]] || fail "usage: $0 CASE WINE64 PREFIX WORK PANEL_DIR K450SIM_EXE [FILE]..."
case_name=$1 wine=$2 template=$3 work_dir=$4 panel_dir=$5 sim_exe=$6
shift 6
extra=("$@")
# Where control_centres is (see the controls' places below).
centres_dir=$(cd "${CONTROL_CENTRES_DIR:-$panel_dir/../../bin}" 2>/dev/null && pwd) ||
  fail "no folder ${CONTROL_CENTRES_DIR:-$panel_dir/../../bin} with control_centres"
server=$(dirname "$wine")/wineserver
[[ -x "$wine" && -x "$server" ]] || fail "no 64-bit Wine at $wine: install wine64 (scripts/install-deps.sh does)"
[[ -f "$template/.stgpanel-ready" ]] || fail "the Wine prefix $template is not made (the test wine_panel_prefix makes it)"
[[ -f "$panel_dir/STGPANEL.EXE" && -f "$sim_exe" ]] || fail "STGPANEL.EXE or k450sim.exe is missing: build first"

title="K450Controller sample program"
# WORK made anew as $work, an absolute path (as Wine wants them); a failed run keeps it.
begin_session --keep-on-failure --in "$work_dir"
mkdir "$work/tmp" "$work/run"
cp -al "$template" "$work/prefix" 2>/dev/null || cp -a "$template" "$work/prefix"
for reg in "$template"/*.reg; do
  cp --remove-destination "$reg" "$work/prefix/" # the Wine server rewrites these in place
done
cp -a "$panel_dir/." "$work/run/"
cp "$sim_exe" "$work/run/k450sim.exe"
((${#extra[@]} == 0)) || cp "${extra[@]}" "$work/run/"
export WINEPREFIX="$work/prefix" TMPDIR="$work/tmp" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The Wine server ends with the run, and with it whatever else runs in the prefix.
end_wine_server() { timeout 30 "$server" -k 2>/dev/null || true; }
end_hooks+=(end_wine_server)
start_xvfb "$work" # DISPLAY for every Wine command from here on
cd "$work/run"

# k450sim.exe [OPTION]...: the simulator in this prefix, its log in $work/sim.log (where the
# readers of the conversation look), ready.
start_wine_sim() {
  "$wine" k450sim.exe --log ../sim.log "$@" >sim.out 2>sim.err &
  sim_pid=$!
  wait_for_line sim.out 60 "$sim_pid" || fail "k450sim.exe was not ready: $(cat sim.err)"
}
start_wine_panel() {
  "$wine" STGPANEL.EXE >panel.log 2>&1 &
  panel_pid=$!
}

# The controls' places in client pixels, from the layout tables: control_centres of the Linux
# build, in CONTROL_CENTRES_DIR (by default the bin folder of the build that deployed the
# panel): the main window's, then the position dialog's.
load_places "$centres_dir"
axis_w=($(at 'optAxis(5)'))
set_position=($(at btnSetPosition))
new_position_box=($(at txtNewPosition dlgSetPosition))
ok_button=($(at OKButton dlgSetPosition))
cancel_button=($(at CancelButton dlgSetPosition))

# k450sim.exe writes its log as Windows text, each line ending in a carriage return and a line
# feed.
sim_log_crlf=yes

# Wine draws the frame of a window itself (no window manager): the client area lies inside
# it, at frame_x, frame_y (where the hands and the crops take it), the close box at the right
# of the caption.
await_main_window() {
  id=$(wait_for_window "$title" 60 "$panel_pid") || fail "no main window appeared: $(cat panel.log)"
  local info width height
  info=$(xwininfo -id "$id")
  width=$(sed -n 's/^  Width: //p' <<<"$info")
  height=$(sed -n 's/^  Height: //p' <<<"$info")
  frame_x=$(((width - 450) / 2))
  frame_y=$((height - 256 - frame_x))
  ((frame_x >= 0 && frame_y > frame_x)) || fail "the window is $width x $height: no client area of 450 x 256 in a frame"
  close_box=($((width - frame_x - 9)) $(((frame_x + frame_y) / 2)))
}
# client_offset WINDOW WIDTH HEIGHT: the place of a client area of that size in the window.
client_offset() {
  local info width height x
  info=$(xwininfo -id "$1")
  width=$(sed -n 's/^  Width: //p' <<<"$info")
  height=$(sed -n 's/^  Height: //p' <<<"$info")
  x=$(((width - $2) / 2))
  echo "$x $((height - $3 - x))"
}
click_close_box() { xdotool mousemove --window "$id" "${close_box[@]}" click 1; }

# await_box TITLE: waits for a message box of that title; prints its window id.
await_box() {
  wait_for_window "$1" 60 "$panel_pid" || fail "no box \"$1\" appeared: $(cat panel.log)"
}
# box_content BOX: what the box copies: its title, text and buttons, one a line. The box
# has the focus (it is the active window); a click into its left margin, below the caption
# and clear of the icon of its system menu, gives it back should it be elsewhere.
box_content() {
  local box=$1 tries held='' height
  height=$(xwininfo -id "$box" | sed -n 's/^  Height: //p')
  for ((tries = 20; tries > 0; tries--)); do
    printf '' | xclip -selection clipboard
    ((tries % 4 == 0)) && xdotool mousemove --window "$box" 6 $((height / 2)) click 1
    xdotool key --clearmodifiers ctrl+c
    sleep 0.3
    held=$(clipboard | tr -d '\r' | grep -v '^-*$' | sed 's/[[:space:]]*$//' || true)
    [[ -n "$held" ]] && break
  done
  printf '%s' "$held"
}
# box_icon BOX: the icon of the box as a screenshot shows it, where a box has its icon (the
# left of its client area, above the buttons): "error" (the red of the error icon), "none"
# (not a coloured pixel there) or "other".
box_icon() {
  local shot=$work/box.png width height region saturated red
  import -window "$1" "$shot" || fail "no screenshot of the box"
  width=$(identify -format %w "$shot")
  height=$(identify -format %h "$shot")
  region=$((width * 2 / 5))x$((height - 65))+0+25
  saturated=$(convert "$shot" -crop "$region" +repage -colorspace HSL -channel G -separate \
    +channel -threshold 40% -format '%[fx:int(mean*w*h+0.5)]' info:)
  red=$(convert "$shot" -crop "$region" +repage -fuzz 30% -fill black +opaque red -fill white \
    -opaque red -format '%[fx:int(mean*w*h+0.5)]' info:)
  if ((red >= 100)); then
    echo error
  elif ((saturated == 0)); then
    echo none
  else
    echo other
  fi
}
# answer_box TITLE TEXT ICON: the next box has that title, that text, only an OK button and
# that icon (box_icon); the operator presses OK (Enter) and the box goes.
answer_box() {
  local box content icon
  box=$(await_box "$1")
  content=$(box_content "$box")
  [[ "$content" == "$(printf '%s\n%s\nOK' "$1" "$2")" ]] ||
    fail "the box \"$1\" holds \"$content\", not the text \"$2\" with only OK"
  icon=$(box_icon "$box")
  [[ "$icon" == "$3" ]] || fail "the box \"$1\" with \"$2\" shows the icon \"$icon\", not \"$3\""
  xdotool key --clearmodifiers Return
  await_gone "$box" 10 || fail "the box \"$1\" stayed after OK"
}
no_main_window() {
  if xwininfo -name "$title" >/dev/null 2>&1; then fail "the main window was shown"; fi
}
# await_status STATUS: the panel ends within the bound with that exit status.
await_status() {
  await_exit "$panel_pid" 60
  panel_pid=''
  [[ $EXIT_STATUS -eq $1 ]] || fail "STGPANEL.EXE ended with status $EXIT_STATUS, not $1: $(cat panel.log)"
}
# close_by_box: the close box of the title bar ends the panel with status 0.
close_by_box() {
  click_close_box
  await_status 0
}
# A start-up failure: the box with the program's title and the message, then status 1.
startup_refused() {
  answer_box STGPANEL "$1" none
  no_main_window
  await_status 1
}

# await_more MARK LINE: LINE received at least twice more after MARK (the window went on).
await_more() { await_count "$1" "$2" 2 30; }
# set_step PULSES: the step style with that movement amount, typed into its box.
set_step() {
  click "${step[@]}"
  click "${step_box[@]}"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 "$1"
  await_text "${step_box[@]}" "$1" 20
}

# long_step_waited_for: the panel against the simulator, a step of 90000 pulses begun and
# its wait under way (the wait went on); sets `from`, the mark before the step.
long_step_waited_for() {
  start_wine_sim
  start_wine_panel
  await_main_window
  set_step 90000
  from=$(mark)
  click "${move_cw[@]}"
  await_logged "$from" "$(step_line 90000)" 20
  await_more "$from" "MotionAll?"
}

case $case_name in
  startup)
    # The window appears against the simulator, which received the identity query first;
    # the close box ends the panel with status 0.
    start_wine_sim
    start_wine_panel
    await_main_window
    first=$(conversation | grep '^< ' || true)
    [[ "${first%%$'\n'*}" == "< *IDN?" ]] ||
      fail "the first line k450sim.exe received was not the identity query: $(head -n 3 "$work/sim.log")"
    close_by_box
    ;;
  no-controller)
    # Nothing to connect to: the driver's two error boxes, then the start-up's, status 1.
    start_wine_panel
    answer_box Error "Initialize the driver failed." error
    answer_box Error "Open the driver failed" error
    startup_refused "Transmittion failed."
    ;;
  no-answer)
    # A controller that does not answer the identity query: the driver fails the read after
    # its time-out, and the start-up ends with its message, status 1.
    start_wine_sim --fault silent,on=idn
    start_wine_panel
    startup_refused "Please, connect the K450 controller"
    [[ "$(conversation | grep '^< ' || true)" == "< *IDN?" ]] ||
      fail "more than the identity query was sent: $(conversation | grep '^< ')"
    ;;
  other-series)
    start_wine_sim --idn "VELTRA,K300,SIM,1.0"
    start_wine_panel
    startup_refused "Please, connect the K450 series controllers to USB port1"
    ;;
  jog)
    # A held jog runs until the button comes up; then the stop goes out.
    start_wine_sim
    start_wine_panel
    await_main_window
    click "${continuous[@]}"
    from=$(mark)
    press "${move_cw[@]}"
    await_logged "$from" "$jog_line" 20
    await_more "$from" "Axis1:Position?" # held: the display refreshes meanwhile
    [[ $(received "$from" "Stop 0") -eq 0 ]] || fail "a stop went out while the button was held"
    release
    await_logged "$from" "Stop 0" 20
    after "$from" | grep -nxF -e "< $jog_line" -e "< Stop 0" | cut -d: -f2- |
      diff - <(printf '< %s\n< %s\n' "$jog_line" "Stop 0") >/dev/null ||
      fail "not the jog line, then one stop: $(after "$from" | grep '^< ' | grep -v '?$')"
    close_by_box
    ;;
  session-end)
    # The session ends (a logoff or shutdown: WM_QUERYENDSESSION, then WM_ENDSESSION) during
    # the wait of a long step move, when the close box is refused: the stop goes out, the
    # wait ends and the panel ends with status 0.
    long_step_waited_for
    timeout 60 "$wine" wineboot --end-session >/dev/null 2>&1 || true
    await_logged "$from" "Stop 0" 30
    await_status 0
    ;;
  step-wait)
    # A step move: its line goes out, the wait asks for the motion until the move ends, the
    # controls are locked and the close box is refused meanwhile; afterwards the position
    # is the step and the close box is accepted.
    start_wine_sim
    start_wine_panel
    await_main_window
    set_step 3000
    from=$(mark)
    click "${move_cw[@]}"
    await_logged "$from" "$(step_line 3000)" 20
    await_logged "$from" "MotionAll?" 20
    click "${move_ccw[@]}" # locked: sends nothing
    click_close_box        # refused during the wait
    marked=$(mark)
    await_more "$marked" "MotionAll?"
    kill -0 "$panel_pid" 2>/dev/null || fail "the close box ended the panel during the wait"
    xwininfo -id "$id" | grep -q IsViewable || fail "the close box closed the window during the wait"
    await_end "$from" 60
    commands=$(after "$from" | grep '^< ' | grep -v '?$' || true)
    [[ "$commands" == "< $(step_line 3000)" ]] ||
      fail "during the wait other commands went out: $commands"
    await_text "${position_box[@]}" 3000 20
    close_by_box
    ;;
  stop-wait)
    # STOP during the wait of a long step ends the move and the wait: the close box, refused
    # during a wait, is accepted then.
    long_step_waited_for
    marked=$(mark)
    click "${stop_button[@]}"
    await_logged "$marked" "Stop 0" 20
    # The refresh that ends the wait, after the stop.
    marked=$((marked + $(after "$marked" | awk '$0 == "< Stop 0" && !n { n = NR } END { print n }')))
    await_logged "$marked" "Axis1:Position?" 20
    stopped=$(last_position "$marked")
    ((stopped > 0 && stopped < 90000)) || fail "the stopped step ended at $stopped"
    close_by_box # accepted: the wait is over
    ;;
  position)
    # The position dialog: a refused entry shows its box and sends nothing; -500 typed and
    # OK clicked presets axis W (6) to -500, and the refresh shows it.
    start_wine_sim
    start_wine_panel
    await_main_window
    click "${axis_w[@]}"
    await_count 0 "Axis6:Position?" 1 20
    click "${set_position[@]}"
    dialog=$(wait_for_window "Position setting" 60 "$panel_pid") || fail "the dialog did not open"
    read -r dialog_x dialog_y < <(client_offset "$dialog" 194 81)
    in_dialog() { xdotool mousemove --window "$dialog" $(($1 + dialog_x)) $(($2 + dialog_y)) click 1; }
    from=$(mark)
    in_dialog "${new_position_box[@]}"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 -- 12x
    in_dialog "${ok_button[@]}"
    answer_box STGPANEL "Input of the value is inproper." none
    xwininfo -id "$dialog" | grep -q IsViewable || fail "the dialog closed on a refused entry"
    in_dialog "${new_position_box[@]}"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 -- -500
    in_dialog "${ok_button[@]}"
    await_count "$from" "Axis6:Position?" 1 20
    sent=$(after "$from" | grep '^< ' || true)
    [[ "${sent%%$'\n'*}" == "< Axis6:Position -500" ]] ||
      fail "the preset did not come first after the dialog's OK: $sent"
    await_text "${position_box[@]}" "-500" 20
    close_by_box
    ;;
  native-form)
    # The windows as Windows keeps them (window_probe.exe, a FILE): fixed dialog frames
    # with a close box and no minimise or maximise box, not tool windows, not in the task
    # bar but in Alt+Tab, active as they open, their client sizes.
    start_wine_sim
    start_wine_panel
    await_main_window
    probe() {
      local seen
      seen=$(timeout 60 "$wine" window_probe.exe "$1" 2>&1 | tr -d '\r') || fail "window_probe.exe failed: $seen"
      [[ "$seen" == "$2" ]] || fail "the window \"$1\" is \"$seen\", not \"$2\""
    }
    probe "$title" "client 450x256; close-box caption in-alt-tab active"
    click "${set_position[@]}"
    dialog=$(wait_for_window "Position setting" 60 "$panel_pid") || fail "the dialog did not open"
    probe "Position setting" "client 194x81; close-box caption in-alt-tab active"
    read -r dialog_x dialog_y < <(client_offset "$dialog" 194 81)
    xdotool mousemove --window "$dialog" $((cancel_button[0] + dialog_x)) $((cancel_button[1] + dialog_y)) click 1
    await_gone "$dialog" 10 || fail "Cancel did not close the dialog"
    close_by_box
    ;;
  keyboard)
    # The keyboard as the windows open, before any click in them: Tab from "<<<" to STOP
    # and Space stop; Shift+Tab into the dialog's box, 7, Tab to OK and Space preset 7.
    # Alt with a digit or a letter types nothing into "Driving speed". The look of a held
    # move button (check_held_look).
    start_wine_sim
    start_wine_panel
    await_main_window
    from=$(mark)
    xdotool key Tab space
    await_logged "$from" "Stop 0" 30
    click "${set_position[@]}"
    dialog=$(wait_for_window "Position setting" 60 "$panel_pid") || fail "the dialog did not open"
    xdotool key shift+Tab 7 Tab space
    await_logged "$from" "Axis1:Position 7" 30
    await_gone "$dialog" 10 || fail "the dialog stayed after OK"
    speed_box=($(at txtSpeed))
    click "${speed_box[@]}"
    xdotool key End alt+5 alt+c alt+p alt+s alt+x alt+y alt+o
    await_text "${speed_box[@]}" "1000" 20
    check_held_look
    close_by_box
    ;;
  captions)
    # Every caption of both windows drawn whole at 96 and at 144 DPI (LogPixels, set before
    # the round's programs start): the labels, the frames' titles, the option buttons, the push
    # and axis buttons, with the captions each move style gives the move buttons; and each
    # label beside its field. caption_check.exe (a FILE), run in the same prefix and so with
    # the window's fonts at its scale, reads each screenshot (tests/forms/panel_captions_test.sh
    # does the same under Xvfb).
    # scaled X Y: pixels of a window as pixels of the screen at this round's DPI, rounded
    # to the nearest as the window's size is (194 x 81 at 144 DPI: 291 x 122).
    scaled() { echo "$(((2 * $1 * dpi + 96) / 192)) $(((2 * $2 * dpi + 96) / 192))"; }
    # at_client WINDOW_ID CLIENT_X CLIENT_Y X Y [click]: the pointer on a place of the client
    # area (pixels of the window, scaled), which lies at CLIENT_X CLIENT_Y in the window.
    at_client() {
      local -a p
      read -ra p <<<"$(scaled "$4" "$5")"
      xdotool mousemove --window "$1" $((p[0] + $2)) $((p[1] + $3)) "${@:6}"
    }
    # read_captions WINDOW SHOT [CHECK]...: caption_check.exe on a window whose client area
    # lies at caption_x, caption_y in the screenshot.
    read_captions() {
      "$wine" caption_check.exe "$1" "$2" "$caption_x" "$caption_y" "${@:3}" | tr -d '\r'
      return "${PIPESTATUS[0]}"
    }
    # check_captions WINDOW WINDOW_ID CLIENT_X CLIENT_Y [CHECK]...: every caption of the
    # window, whose client area lies at CLIENT_X CLIENT_Y in it, whole.
    check_captions() {
      caption_x=$3 caption_y=$4
      at_client "$2" "$3" "$4" ${clear_place[$1]}
      await_whole_captions "$1" "$2" "at $dpi DPI" "${@:5}"
    }
    for dpi in 96 144; do
      timeout 60 "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 || fail "LogPixels could not be set to $dpi"
      start_wine_sim
      start_wine_panel
      id=$(wait_for_window "$title" 60 "$panel_pid") || fail "no main window appeared: $(cat panel.log)"
      read -r main_x main_y < <(client_offset "$id" $(scaled 450 256))
      check_captions K400Control "$id" "$main_x" "$main_y" "${caption_besides[@]}"
      for style in 'optMoveStyle(1)' 'optMoveStyle(2)' 'optMoveStyle(0)'; do
        at_client "$id" "$main_x" "$main_y" $(at "$style") click 1
        # The focus into a field: the style's frame of the focus around a caption is no
        # part of it.
        at_client "$id" "$main_x" "$main_y" $(at txtLSpeed) click 1
        read -ra captions <<<"${style_captions[$style]}"
        check_captions K400Control "$id" "$main_x" "$main_y" "${captions[@]}"
      done
      at_client "$id" "$main_x" "$main_y" "${set_position[@]}" click 1
      dialog=$(wait_for_window "Position setting" 60 "$panel_pid") || fail "the dialog did not open"
      read -r dialog_x dialog_y < <(client_offset "$dialog" $(scaled 194 81))
      check_captions dlgSetPosition "$dialog" "$dialog_x" "$dialog_y"
      at_client "$dialog" "$dialog_x" "$dialog_y" "${cancel_button[@]}" click 1
      await_gone "$dialog" 10 || fail "Cancel did not close the dialog"
      # The Close button ends the panel; the simulator and the Wine server go before the
      # next round's LogPixels.
      at_client "$id" "$main_x" "$main_y" $(at btnClose) click 1
      await_status 0
      stop "$sim_pid"
      sim_pid=''
      timeout 60 "$server" -w || fail "the Wine server did not end after the round at $dpi DPI"
    done
    ;;
  startup-bench)
    # The benchmark has only to run here; its figures come from a run with more rounds.
    timeout 280 "$wine" bench_wine_panel_startup.exe --repetitions "${REPETITIONS:-2}" >bench.txt 2>&1 ||
      fail "bench_wine_panel_startup.exe failed: $(cat bench.txt)"
    cat bench.txt
    grep -q '^ratio ' bench.txt || fail "bench_wine_panel_startup.exe printed no ratio"
    ;;
  *) fail "no case $case_name" ;;
esac
echo "PASS: STGPANEL.EXE under Wine: $case_name"

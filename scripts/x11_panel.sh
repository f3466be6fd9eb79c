# Shared by the scripts that work the panel's main window in a real X window (sourced after
# x11_session.sh): where its controls are, the operator's hands as real pointer and key
# events from the server (XTEST), the boxes read as the operator can read them (clicked,
# selected, copied), and k450sim's log of the conversation. The window is $id and the
# simulator's log $work/sim.log.

# Where the controls are: load_places BIN_DIR reads them from the layout tables, through
# control_centres in BIN_DIR (beside stgpanel), and sets the centres that most runs use,
# in client pixels of the main window; at NAME [WINDOW] gives any control's centre ("X Y";
# WINDOW K400Control, the default, or dlgSetPosition), crop_of NAME [WINDOW] its place as
# an ImageMagick geometry (WIDTHxHEIGHT+LEFT+TOP).
declare -A places=()
# begin_window_run PANEL: the run's session (begin_session) and the places of the controls
# from the layout tables, through control_centres beside PANEL.
begin_window_run() {
  begin_session
  load_places "$(dirname "$1")"
}
load_places() {
  local window name x y left top width height
  while read -r window name x y left top width height; do
    places["$window $name"]="$x $y $left $top $width $height"
  done < <("$1/control_centres" 2>/dev/null)
  ((${#places[@]} > 0)) || fail "no places of controls from $1/control_centres"
  axis_x=($(at 'optAxis(0)'))
  axis_y=($(at 'optAxis(1)'))
  continuous=($(at 'optMoveStyle(0)'))
  step=($(at 'optMoveStyle(1)'))
  origin=($(at 'optMoveStyle(2)'))
  step_box=($(at txtStep))
  move_cw=($(at 'btnMove(0)')) # right of STOP
  move_ccw=($(at 'btnMove(1)')) # left of STOP
  stop_button=($(at btnStop))
  status_box=($(at txtStatus))
  position_box=($(at txtPosition))
}
# place_of NAME [WINDOW]: the six numbers of the control's line.
place_of() {
  local place=${places["${2:-K400Control} $1"]:-}
  [[ -n "$place" ]] || fail "no control $1 in ${2:-K400Control}"
  echo "$place"
}
at() {
  local -a p
  read -ra p <<<"$(place_of "$@")"
  echo "${p[0]} ${p[1]}"
}
crop_of() {
  local -a p
  read -ra p <<<"$(place_of "$@")"
  echo "${p[4]}x${p[5]}+${p[2]}+${p[3]}"
}

# The command lines of axis X with the drive fields' start texts: a step of PULSES (CW, or
# DIRECTION), the jogs, the origin method ORG 1 and the origin return.
step_line() { echo "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse $1:Go ${2:-CW}"; }
jog_line='Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW'
jog_ccw_line='Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW'
method_line='Axis1:Memsw0 1'
origin_line='Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG'

# The operator's hands: click X Y, press X Y [BUTTON] and release [BUTTON] (the left mouse
# button unless told), at client pixels of the main window $id, whose client area lies at
# frame_x, frame_y in it (0 0: the display has no window manager to frame it).
frame_x=0 frame_y=0
click() { xdotool mousemove --window "$id" $(($1 + frame_x)) $(($2 + frame_y)) click 1; }
press() { xdotool mousemove --window "$id" $(($1 + frame_x)) $(($2 + frame_y)) mousedown "${3:-1}"; }
release() { xdotool mouseup "${1:-1}"; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# step_move PULSES: the operator types PULSES into the movement amount and releases the CW
# button in the step style.
step_move() {
  click "${step[@]}"
  click "${step_box[@]}"
  xdotool key ctrl+a type "$1"
  click "${move_cw[@]}"
}

# await_gone WINDOW SECONDS: true once the window WINDOW is no longer shown; false when it
# still is after SECONDS.
await_gone() {
  local tries
  for ((tries = $2 * 10; tries > 0; tries--)); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  return 1
}

# box_text X Y: the text of the box there, as the operator copies it; empty when nothing
# came to the clipboard within 5 s.
box_text() {
  printf '' | xclip -selection clipboard
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  local held='' deadline=$((SECONDS + 5))
  while :; do
    held=$(clipboard || true)
    [[ -n "$held" ]] && break
    ((SECONDS < deadline)) || break
    sleep 0.1
  done
  printf '%s' "$held"
}

# await_text X Y EXPECTED SECONDS: copies the box until it shows EXPECTED; fails with what
# it showed last when the bound (of the clock, however slow each copy) passes.
await_text() {
  local x=$1 y=$2 expected=$3 deadline=$((SECONDS + $4)) held=''
  while :; do
    held=$(box_text "$x" "$y")
    [[ "$held" == "$expected" ]] && return 0
    ((SECONDS < deadline)) || break
    sleep 0.5
  done
  fail "the box at $x,$y shows \"$held\", not \"$expected\"; k450sim's log ends: $(tail -n 20 "$work/sim.log")"
}

# k450sim's log, a line an entry: "TIME < line" received, "TIME > reply" sent, "TIME ! note".
# Its lines end in a line feed, or where sim_log_crlf=yes (k450sim.exe writes Windows text) in
# a carriage return and a line feed; the readers below read it without the carriage returns.
sim_log_crlf=no
# mark: the number of logged lines so far. For a log that grows long, byte_mark gives its
# size instead (NUMBERb), so that reading what came after it does not count lines from the
# start. Every reader below takes either.
mark() { wc -l <"$work/sim.log"; }
byte_mark() { echo "$(stat -c %s "$work/sim.log")b"; }
# log_since MARK [TO]: the log's lines, time stamps and all, after MARK (up to the mark TO, of
# the same form).
log_since() {
  local from=$1 to=${2:-}
  [[ -z "$to" || "${from//[0-9]/}" == "${to//[0-9]/}" ]] || fail "the marks $from and $to are of two forms"
  if [[ -z "$to" && "$from" == *b ]]; then
    tail -c +"$((${from%b} + 1))" "$work/sim.log"
  elif [[ -z "$to" ]]; then
    tail -n +"$((from + 1))" "$work/sim.log"
  elif [[ "$from" == *b ]]; then
    ((${to%b} <= ${from%b})) ||
      dd if="$work/sim.log" iflag=skip_bytes,count_bytes skip="${from%b}" \
        count="$((${to%b} - ${from%b}))" status=none
  else
    ((to <= from)) || sed -n "$((from + 1)),${to}p" "$work/sim.log"
  fi | if [[ $sim_log_crlf == yes ]]; then sed 's/\r$//'; else cat; fi
}
# after MARK: the entries logged after MARK, without their time stamps; conversation: all of
# them.
after() { log_since "$1" | cut -d' ' -f2-; }
conversation() { after 0; }

# The readers of the log below read it to its end (no grep -q, no early exit): a reader
# that stops early would end the writer of a long log with SIGPIPE, and under pipefail the
# search would count as failed.

# await_logged MARK LINE SECONDS: waits until LINE was received after MARK.
await_logged() {
  local from=$1 line=$2 tries=$(($3 * 10))
  for (( ; tries > 0; tries--)); do
    after "$from" | grep -xF -- "< $line" >/dev/null && return 0
    sleep 0.1
  done
  fail "k450sim did not receive \"$line\"; its log ends: $(tail -n 20 "$work/sim.log")"
}

# received MARK LINE: how often LINE was received since MARK.
received() { after "$1" | grep -cxF -- "< $2" || true; }

# await_count MARK LINE COUNT SECONDS: waits until LINE was received COUNT times since MARK.
await_count() {
  local from=$1 line=$2 count=$3 tries=$(($4 * 10))
  for (( ; tries > 0; tries--)); do
    (($(received "$from" "$line") >= count)) && return 0
    sleep 0.1
  done
  fail "k450sim did not receive \"$line\" $count times; its log ends: $(tail -n 20 "$work/sim.log")"
}

# await_reply MARK LINE SECONDS: waits until, after MARK, a reply was sent once LINE had been
# received (at once or later: a reply held back comes after other lines).
await_reply() {
  local from=$1 line=$2 tries=$(($3 * 10))
  for (( ; tries > 0; tries--)); do
    after "$from" | awk -v line="< $line" '
      asked && /^> / { found = 1 }
      $0 == line { asked = 1 }
      END { exit !found }' && return 0
    sleep 0.1
  done
  fail "k450sim sent no reply after \"$line\"; its log ends: $(tail -n 20 "$work/sim.log")"
}

# next_received MARK LINE: the line received next after the first LINE received since MARK;
# empty when none came after it.
next_received() {
  after "$1" | awk -v line="< $2" '
    asked && /^< / && !done { print substr($0, 3); done = 1 }
    $0 == line { asked = 1 }'
}

# await_end MARK SECONDS: waits until, after MARK, a motion query was answered 0 and the
# refresh that ends the move has read the position.
await_end() {
  local from=$1 tries=$(($2 * 10))
  for (( ; tries > 0; tries--)); do
    after "$from" | awk '
      found { next }
      ended && $0 == "< Axis1:Position?" { position = 1; next }
      position && /^> / { found = 1; next }
      query && $0 == "> 0" { ended = 1 }
      { query = ($0 == "< MotionAll?") }
      END { exit !found }' && return 0
    sleep 0.1
  done
  fail "the move did not end; k450sim's log ends: $(tail -n 20 "$work/sim.log")"
}

# positions MARK: the position counts k450sim reported since MARK, one a line.
positions() {
  after "$1" | awk 'asked && /^> / { print substr($0, 3) } { asked = ($0 == "< Axis1:Position?") }'
}
# last_position MARK: the last of them, or a number below any count when there is none.
last_position() {
  local last
  last=$(positions "$1" | tail -n 1)
  [[ "$last" =~ ^-?[0-9]+$ ]] && echo "$last" || echo -9999999999
}

# What the window draws: crop_now NAME CONTROL saves the control of the main window as it is
# drawn now in $work/NAME.png.
crop_now() {
  local -a p
  read -ra p <<<"$(place_of "$2")"
  import -window "$id" "$work/crop-window.png" || fail "no screenshot of the window"
  convert "$work/crop-window.png" -crop "${p[4]}x${p[5]}+$((p[2] + frame_x))+$((p[3] + frame_y))" \
    +repage "$work/$1.png"
}
# same_pixels A B [GEOMETRY]: the two crops (or their part GEOMETRY) are drawn alike.
same_pixels() {
  local a=$work/$1.png b=$work/$2.png
  if [[ -n "${3:-}" ]]; then
    convert "$a" -crop "$3" +repage "$work/part-a.png"
    convert "$b" -crop "$3" +repage "$work/part-b.png"
    a=$work/part-a.png b=$work/part-b.png
  fi
  local status=0
  compare -metric AE "$a" "$b" null: 2>/dev/null || status=$?
  ((status < 2)) || fail "the crops $a and $b could not be compared"
  return "$status"
}
# await_drawn same|other NAME CONTROL REFERENCE SECONDS: crops the control (crop_now) until
# it is drawn as the crop REFERENCE (same) or otherwise (other); false when the bound passes.
await_drawn() {
  local want=$1 name=$2 control=$3 reference=$4 deadline=$((SECONDS + $5))
  while :; do
    crop_now "$name" "$control"
    if same_pixels "$name" "$reference"; then
      [[ $want == same ]] && return 0
    else
      [[ $want == other ]] && return 0
    fi
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
# await_steady NAME CONTROL SECONDS: crops the control until two crops in a row are alike
# (whatever the style animates has ended); false when the bound passes.
await_steady() {
  local deadline=$((SECONDS + $3))
  crop_now "$1" "$2"
  while :; do
    cp "$work/$1.png" "$work/$1-before.png"
    sleep 0.2
    crop_now "$1" "$2"
    same_pixels "$1" "$1-before" && return 0
    ((SECONDS < deadline)) || return 1
  done
}

# check_held_look: btnMove(0) in the continuous style, without the focus, as the window
# draws it: down while the left or the right mouse button holds it, alike; Space, Enter and
# Escape on it leave it so and the jog running; Tab during the hold stops the jog at once
# and draws the button up; the release sends nothing more.
check_held_look() {
  local from marked stops
  xdotool mousemove --window "$id" $((move_cw[0] + frame_x)) $((move_cw[1] + frame_y))
  await_steady up 'btnMove(0)' 10 || fail "the button up is not drawn steadily"
  from=$(mark)
  press "${move_cw[@]}"
  await_logged "$from" "$jog_line" 20
  await_drawn other held 'btnMove(0)' up 10 || fail "a hold of the left mouse button is not drawn"
  await_steady held 'btnMove(0)' 10 || fail "the held button is not drawn steadily"
  release
  await_logged "$from" "Stop 0" 20

  from=$(mark)
  press "${move_cw[@]}" 3
  await_logged "$from" "$jog_line" 20
  await_drawn other right 'btnMove(0)' up 10 || fail "a hold of the right mouse button draws nothing"
  await_steady right 'btnMove(0)' 10 || fail "the button held by the right mouse button is not drawn steadily"
  same_pixels right held || fail "a hold of the right mouse button is not drawn as one of the left"
  xdotool key space Return Escape
  sleep 0.5 # a key that drew the button up would have shown by now
  crop_now keys 'btnMove(0)'
  same_pixels keys held || fail "a key on the held button drew it up"
  (($(received "$from" "Stop 0") == 0)) || fail "a key on the held button stopped the jog"
  xdotool key Tab
  await_logged "$from" "Stop 0" 10
  await_drawn same after-tab 'btnMove(0)' up 10 || fail "the button is still drawn down after Tab"
  release 3
  # The click's refresh comes after whatever the release sent.
  marked=$(mark)
  click "${axis_x[@]}"
  await_logged "$marked" "Axis1:SB3?" 10
  stops=$(received "$from" "Stop 0")
  ((stops == 1)) || fail "the jog that Tab ended sent $stops stop commands: $(after "$from" | grep '^< ')"
}

# The captions as caption_check reads them. The labels and the fields they name or give the
# unit of; a move style (its option button) and the captions it gives the move buttons; an
# empty place of each window for the pointer, so that no control is drawn as the one under
# it.
caption_besides=(Label4@txtLSpeed Label5@txtRate Label6@txtSpeed Label8@txtLSpeed Label9@txtSpeed
  Label10@txtStep Label11@txtPosition Label12@txtStatus)
declare -A style_captions=(
  ['optMoveStyle(1)']='btnMove(0)=Move(+)> btnMove(1)=<(-)Move'
  ['optMoveStyle(2)']='btnMove(0)=Origin btnMove(1)=Origin'
  ['optMoveStyle(0)']='btnMove(0)=Move(+)> btnMove(1)=<(-)Move')
declare -A clear_place=([K400Control]='280 20' [dlgSetPosition]='20 8')
# await_whole_captions WINDOW WINDOW_ID WHERE [CHECK]...: the script's read_captions WINDOW
# SHOT [CHECK]... (caption_check as this platform runs it) on screenshots of the window until
# it holds, within a bound (the window may still be drawing what it shows); fails with its
# report of the last screenshot. WHERE says which round it is.
await_whole_captions() {
  local window=$1 window_id=$2 where=$3 report deadline=$((SECONDS + 60))
  shift 3
  while :; do
    import -window "$window_id" "$work/shot.png" || fail "no screenshot of $window"
    if report=$(read_captions "$window" "$work/shot.png" "$@" 2>&1); then
      echo "$window $where: $(grep -c '^whole ' <<<"$report" || true) captions whole"
      return 0
    fi
    ((SECONDS < deadline)) || fail "$window $where:"$'\n'"$(grep -v '^whole \|^beside ' <<<"$report")"
    sleep 0.5
  done
}

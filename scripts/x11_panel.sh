# Shared by the scripts that work the panel's main window in a real X window (sourced after
# x11_session.sh): where its controls are, the operator's hands as real pointer and key
# events from the server (XTEST), the boxes read as the operator can read them (clicked,
# selected, copied), and k450sim's log of the conversation. The window is $id and the
# simulator's log $work/sim.log.

# Centres of the controls in client pixels (their places in twips over 15).
axis_x=(32 20)
axis_y=(64 20)
continuous=(100 176)
step=(56 204)
origin=(56 228)
step_box=(128 201) # txtStep
move_cw=(400 220)  # btnMove(0), right of STOP
move_ccw=(248 220) # btnMove(1), left of STOP
stop_button=(324 220)
status_box=(348 176)
position_box=(300 137)

# The operator's hands.
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; }
press() { xdotool mousemove --window "$id" "$1" "$2" mousedown 1; }
release() { xdotool mouseup 1; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# box_text X Y: the text of the box there, as the operator copies it.
box_text() {
  printf '' | xclip -selection clipboard
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  local tries held
  for ((tries = 50; tries > 0; tries--)); do
    held=$(clipboard || true)
    [[ -n "$held" ]] && break
    sleep 0.1
  done
  printf '%s' "$held"
}

# await_text X Y EXPECTED SECONDS: copies the box until it shows EXPECTED; fails with what
# it showed last when the bound passes.
await_text() {
  local x=$1 y=$2 expected=$3 tries=$(($4 * 2)) held=''
  for (( ; tries > 0; tries--)); do
    held=$(box_text "$x" "$y")
    [[ "$held" == "$expected" ]] && return 0
    sleep 0.5
  done
  fail "the box at $x,$y shows \"$held\", not \"$expected\"; k450sim's log ends: $(tail -n 20 "$work/sim.log")"
}

# The conversation as k450sim logged it: "< line" received, "> reply" sent, "! note".
conversation() { cut -d' ' -f2- "$work/sim.log"; }
# mark: the number of logged lines so far; after MARK: what was logged since.
mark() { wc -l <"$work/sim.log"; }
after() { tail -n +"$(($1 + 1))" "$work/sim.log" | cut -d' ' -f2-; }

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

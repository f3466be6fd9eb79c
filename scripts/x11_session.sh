# Shared by the scripts that run the panel in a real window (sourced): a private virtual
# display, bounded waits, and cleanup of what was started. Every wait is bounded.

# begin_session [--keep-on-failure | --keep] [--in FOLDER]: the run's work folder $work, of
# mode 0700 (FOLDER, made anew, where given, else a temporary folder named for the script),
# nothing started yet, no end hooks, and a trap that on exit ends what the run started
# (end_programs) and removes $work. With --keep-on-failure a run that fails (ends with a
# status other than 0) keeps it, with --keep every run does; a kept folder is named on
# stderr, and after a failure the end of k450sim's log follows.
begin_session() {
  local folder=''
  keep_work=never
  while (($# > 0)); do
    case $1 in
      --keep-on-failure) keep_work=failure ;;
      --keep) keep_work=always ;;
      --in)
        (($# > 1)) && [[ -n "$2" ]] || fail "begin_session: --in takes a folder"
        folder=$2
        shift
        ;;
      *) fail "begin_session: no option $1" ;;
    esac
    shift
  done
  if [[ -n "$folder" ]]; then
    # mkdir, not mkdir -p: whatever took the place after the removal is refused, not used.
    rm -rf -- "$folder"
    mkdir -p -- "$(dirname -- "$folder")"
    mkdir -m 700 -- "$folder" || fail "no work folder $folder"
    work=$(cd "$folder" && pwd)
  else
    work=$(mktemp -d -t "$(basename "$0" .sh).XXXXXX")
    chmod 700 "$work"
  fi
  panel_pid='' sim_pid='' other_pid='' XVFB_PID='' RUN_DISPLAY=''
  end_hooks=()
  trap end_session EXIT
}
end_session() {
  local status=$? keep=no
  end_programs
  if [[ $keep_work == always ]]; then
    keep=yes
  elif [[ $keep_work == failure ]] && ((status != 0)); then
    keep=yes
  fi
  if [[ $keep == no ]]; then
    rm -rf "$work"
    return 0
  fi
  local log=''
  [[ ! -f "$work/sim.log" ]] || log=" (k450sim's log: $work/sim.log)"
  echo "$(basename "$0"): the work folder is kept: $work$log" >&2
  if ((status != 0)) && [[ -s "$work/sim.log" ]]; then
    echo "k450sim's log ends:" >&2
    tail -n 20 "$work/sim.log" | sed 's/\r$//' >&2 || true
  fi
  return 0
}

# end_programs: lets go of a mouse button a failed run left held, on the run's own display
# only; ends what the run started (panel_pid, sim_pid, other_pid); runs the end hooks, the
# commands in end_hooks (names of functions or programs, run without arguments, in order:
# what else the run must end or remove once its programs have ended, such as a Wine
# server); and last ends the display (XVFB_PID).
end_programs() {
  release_mouse
  stop "$panel_pid" "$sim_pid" "$other_pid"
  local hook
  for hook in "${end_hooks[@]}"; do
    "$hook" || echo "the end hook $hook failed" >&2
  done
  stop "$XVFB_PID"
}

# release_mouse: the mouse button up on the run's own display, once it has one.
release_mouse() {
  [[ -z "${RUN_DISPLAY:-}" ]] || DISPLAY=$RUN_DISPLAY xdotool mouseup 1 2>/dev/null || true
}

# fail MESSAGE: ends the test with a message.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_xvfb DIR: starts Xvfb on a display number it picks itself (no race with other
# tests), sets DISPLAY (and RUN_DISPLAY, the run's own) and XVFB_PID. The server does not reset when its last client goes:
# a program started right after another one ended would otherwise find no display while
# the reset runs.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  local waited=0
  until [[ -s "$dir/display" ]]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
    ((waited++ < 200)) || fail "Xvfb gave no display within 20 s"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$dir/display")"
  RUN_DISPLAY=$DISPLAY
}

# wait_for_lines FILE COUNT SECONDS [PID]: waits until FILE holds COUNT whole lines (while
# PID runs).
wait_for_lines() {
  local file=$1 count=$2 tries=$(($3 * 10)) pid=${4:-}
  until [[ -f "$file" ]] && (($(wc -l <"$file") >= count)); do
    ((tries-- > 0)) || return 1
    [[ -z "$pid" ]] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}

# wait_for_line FILE SECONDS [PID]: waits until FILE holds a whole line (while PID runs).
wait_for_line() { wait_for_lines "$1" 1 "$2" "${3:-}"; }

# wait_for_window NAME SECONDS PID: waits until a viewable window of that name exists,
# while PID runs; prints its id.
wait_for_window() {
  local name=$1 tries=$(($2 * 10)) pid=$3 info
  for ((; tries > 0; tries--)); do
    kill -0 "$pid" 2>/dev/null || return 1
    if info=$(xwininfo -name "$name" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
      sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# await_exit PID SECONDS: waits for the child PID to end; sets EXIT_STATUS. Fails the
# test when it runs on past the bound.
await_exit() {
  local pid=$1 tries=$(($2 * 10))
  while kill -0 "$pid" 2>/dev/null; do
    ((tries-- > 0)) || fail "process $pid did not end within $2 s"
    sleep 0.1
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# stop PID...: ends what the test started and still runs (SIGTERM, after 10 s SIGKILL).
stop() {
  local pid tries
  for pid in "$@"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || continue
    for ((tries = 100; tries > 0; tries--)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  return 0
}

# start_panel_with_sim PANEL SIM [SIM OPTION]...: k450sim on the private device root
# $work/root (its log in $work/sim.log), then the panel against it on the display; sets
# sim_pid, panel_pid and id, the main window.
start_panel_with_sim() {
  local panel=$1
  shift
  start_sim "$@"
  start_panel "$panel"
}

# start_sim SIM [SIM OPTION]...: k450sim on the private device root $work/root (its log in
# $work/sim.log), ready; sets sim_pid.
start_sim() {
  local sim=$1
  shift
  export STGLINK_DEVICE_ROOT="$work/root"
  "$sim" --log "$work/sim.log" "$@" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  wait_for_line "$work/sim.out" 20 || fail "k450sim was not ready: $(cat "$work/sim.err")"
}

# start_panel PANEL: the panel against the simulator that runs already, on the display;
# sets panel_pid and id, the main window.
start_panel() {
  QT_QPA_PLATFORM=xcb "$1" >"$work/panel.log" 2>&1 &
  panel_pid=$!
  id=$(wait_for_window "K450Controller sample program" 20 "$panel_pid") ||
    fail "no window appeared: $(cat "$work/panel.log")"
}

# close_panel CLOSER: a close request to the main window, as from its close box; the panel
# must end with status 0.
close_panel() {
  "$1" "$id" || fail "the close request could not be sent"
  await_exit "$panel_pid" 20
  panel_pid=''
  [[ $EXIT_STATUS -eq 0 ]] || fail "stgpanel ended with status $EXIT_STATUS: $(cat "$work/panel.log")"
}

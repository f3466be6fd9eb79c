# Shared by the scripts that run the panel in a real window (sourced): a private virtual
# display, bounded waits, and cleanup of what was started. Every wait is bounded.

# fail MESSAGE: ends the test with a message.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_xvfb DIR: starts Xvfb on a display number it picks itself (no race with other
# tests), sets DISPLAY and XVFB_PID.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  local waited=0
  until [[ -s "$dir/display" ]]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
    ((waited++ < 200)) || fail "Xvfb gave no display within 20 s"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$dir/display")"
}

# wait_for_line FILE SECONDS [PID]: waits until FILE holds a whole line (while PID runs).
wait_for_line() {
  local file=$1 tries=$(($2 * 10)) pid=${3:-}
  until [[ -f "$file" ]] && (($(wc -l <"$file") >= 1)); do
    ((tries-- > 0)) || return 1
    [[ -z "$pid" ]] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}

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

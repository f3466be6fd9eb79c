#!/usr/bin/env bash
# Builds STGPANEL and the simulated controller, starts k450sim on a private device root and
# runs the panel against it; the simulator stops when the panel ends.
#
# With no usable display (DISPLAY empty or unreachable) the panel runs on a virtual display
# (Xvfb): the script waits for the window, saves a screenshot of it, then closes it as the
# close box does (a WM_DELETE_WINDOW request) and ends with the panel's exit status.
#
# Usage: scripts/run-panel.sh [SCREENSHOT-FILE]   (default: ./stgpanel-screenshot.png)
# Installs the Debian packages it needs when they are missing (apt-get, through sudo
# unless run as root).
set -euo pipefail
screenshot=$(realpath -m "${1:-stgpanel-screenshot.png}")
cd "$(dirname "$0")/.."

readonly preset=debug
readonly bin=build/$preset/bin
readonly bound=20 # seconds for every wait

scripts/install-deps.sh

cmake --preset "$preset"
cmake --build --preset "$preset" --target stgpanel stglink k450sim x11_close_request

work=$(mktemp -d -t stgpanel-run.XXXXXX)
chmod 700 "$work"
export STGLINK_DEVICE_ROOT="$work/devices"
mkdir -m 700 "$STGLINK_DEVICE_ROOT"
sim_pid='' panel_pid='' xvfb_pid=''
# stop PID...: ends what the script started and still runs (SIGTERM, after 10 s SIGKILL).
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
}
finish() {
  stop "$panel_pid" "$sim_pid" "$xvfb_pid"
  rm -rf "$STGLINK_DEVICE_ROOT"
  echo "k450sim's log: $work/k450sim.log"
}
trap finish EXIT

# ready PID FILE: waits until PID has written a whole line to FILE.
ready() {
  local pid=$1 file=$2 tries=$((bound * 10))
  until [[ -f "$file" ]] && (($(wc -l <"$file") >= 1)); do
    kill -0 "$pid" 2>/dev/null || return 1
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

"$bin/k450sim" --log "$work/k450sim.log" >"$work/k450sim.out" 2>"$work/k450sim.err" &
sim_pid=$!
if ! ready "$sim_pid" "$work/k450sim.out"; then
  echo "k450sim did not become ready within $bound s: $(cat "$work/k450sim.err")" >&2
  exit 1
fi
echo "k450sim serves $(head -n 1 "$work/k450sim.out")"

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  status=0
  "$bin/stgpanel" || status=$?
  echo "stgpanel ended with status $status"
  exit "$status"
fi

echo "No usable display (DISPLAY is '${DISPLAY:-}'): running the panel on a virtual display (Xvfb)."
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! ready "$xvfb_pid" "$work/display"; then
  echo "Xvfb did not start within $bound s: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

QT_QPA_PLATFORM=xcb "$bin/stgpanel" &
panel_pid=$!
caption="K450Controller sample program"
window=''
for ((tries = bound * 10; tries > 0; tries--)); do
  kill -0 "$panel_pid" 2>/dev/null || break
  if info=$(xwininfo -name "$caption" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
    window=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
    break
  fi
  sleep 0.1
done
if [[ -z "$window" ]]; then
  status=0
  kill -0 "$panel_pid" 2>/dev/null || { wait "$panel_pid" || status=$?; }
  panel_pid=''
  echo "The panel's window did not appear within $bound s (stgpanel status $status)." >&2
  exit 1
fi
sleep 0.5 # let the first paint finish
import -window "$window" "$screenshot"
echo "Screenshot of the window: $screenshot"

if ! "$bin/x11_close_request" "$window"; then
  echo "The window takes no close request; ending the panel with SIGTERM." >&2
  kill -TERM "$panel_pid"
fi
for ((tries = bound * 10; tries > 0; tries--)); do
  kill -0 "$panel_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$panel_pid" 2>/dev/null; then
  echo "stgpanel did not end within $bound s of the close request." >&2
  exit 1
fi
status=0
wait "$panel_pid" || status=$?
panel_pid=''
echo "stgpanel ended with status $status"
exit "$status"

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

# The run's folder, the virtual display, the simulator's start, bounded waits, and the end of
# what was started.
source scripts/x11_session.sh
# The folder is kept for k450sim's log, and named at the end; the device root in it goes once
# the simulator has ended.
begin_session --keep
remove_device_root() { rm -rf "$work/root"; }
end_hooks+=(remove_device_root)

# k450sim on the private device root $work/root, ready.
start_sim "$bin/k450sim"
echo "k450sim serves $(head -n 1 "$work/sim.out")"

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  status=0
  "$bin/stgpanel" || status=$?
  echo "stgpanel ended with status $status"
  exit "$status"
fi

echo "No usable display (DISPLAY is '${DISPLAY:-}'): running the panel on a virtual display (Xvfb)."
start_xvfb "$work"

QT_QPA_PLATFORM=xcb "$bin/stgpanel" &
panel_pid=$!
window=$(wait_for_window "K450Controller sample program" "$bound" "$panel_pid") || window=''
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
await_exit "$panel_pid" "$bound"
panel_pid=''
status=$EXIT_STATUS
echo "stgpanel ended with status $status"
exit "$status"

#!/usr/bin/env bash
# stgpanel with a transport library it cannot bind: once a library without the transport
# functions comes first in the library search, once with no library to be found at all.
# Each time the program shows its report in a box (answered here by a close request, as
# the operator closes it), never shows the main window, and ends with the binding
# failure's own status.
# Usage: bind_failure_test.sh STGPANEL UNBINDABLE_LIBRARY_DIR X11_CLOSE_REQUEST STATUS
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11_session.sh"
panel=$1 unbindable=$2 closer=$3 expected=$4

begin_session

start_xvfb "$work"
export STGLINK_DEVICE_ROOT="$work/root"
mkdir -p "$work/alone"
cp "$panel" "$work/alone/stgpanel"

# run_case NAME COMMAND...: runs the panel and answers its report.
run_case() {
  local name=$1
  shift
  QT_QPA_PLATFORM=xcb "$@" >"$work/$name.log" 2>&1 &
  panel_pid=$!
  local id
  id=$(wait_for_window STGPANEL 20 "$panel_pid") ||
    fail "$name: no report box appeared: $(cat "$work/$name.log")"
  if xwininfo -name "K450Controller sample program" >/dev/null 2>&1; then
    fail "$name: the main window was shown"
  fi
  "$closer" "$id" || fail "$name: the report box takes no close request"
  await_exit "$panel_pid" 20
  panel_pid=''
  [[ $EXIT_STATUS -eq $expected ]] ||
    fail "$name: status $EXIT_STATUS, not $expected: $(cat "$work/$name.log")"
  echo "PASS: $name: report shown, status $EXIT_STATUS"
}

run_case functions-missing env LD_LIBRARY_PATH="$unbindable" "$panel"
run_case library-missing env -u LD_LIBRARY_PATH "$work/alone/stgpanel"

#!/usr/bin/env bash
# A soak run: stgpanel in a real X window (Xvfb) against k450sim, worked without a pause
# for MINUTES as an operator works it: held jogs CW and CCW, steps of 500 pulses CW and
# CCW with their wait for the end, refreshes by the axis buttons, and every fifth round an
# origin return. Reports the peak and the present resident memory (VmHWM, VmRSS from
# /proc) of the panel and of the simulator, and under the sanitizer their heap in use,
# after the first round, after the warm-up (the first minute, or the first fifth of a
# shorter run), every minute and at the end, and the exchanges made (from k450sim's log);
# then closes the panel and stops the simulator, which must both end with status 0 (under
# the sanitizer build: with nothing reported).
# Usage: scripts/soak.sh [MINUTES [BUILD_DIR]]
#   MINUTES    how long to run, fractions allowed (default 10)
#   BUILD_DIR  a configured and built tree (default build/sanitize: ASan and UBSan)
# Fails when the panel or the simulator ends early, a move does not end, a release sends
# no stop command, or a program's memory at the end exceeds that after the warm-up: its
# heap in use by more than 10% and 512 KiB where the sanitizer counts it, else its
# resident memory by more than 10% and 4 MiB.
# The movement amount is typed once: every edit of a box stays in the box's undo history,
# so retyping it every step would make the panel's memory grow by the keystrokes.
# Needs Xvfb, xdotool, xclip and, for the heap in use, gdb (scripts/install-deps.sh
# installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/x11_session.sh
source scripts/x11_panel.sh
minutes=${1:-10}
build=${2:-build/sanitize}
[[ -d "$build" ]] || { echo "FAIL: no build tree $build: build it first" >&2; exit 1; }
build=$(cd "$build" && pwd)
panel=$build/bin/stgpanel sim=$build/bin/k450sim closer=$build/bin/x11_close_request
[[ -x "$panel" && -x "$sim" && -x "$closer" ]] ||
  fail "no stgpanel, k450sim and x11_close_request in $build/bin: build it first"
[[ "$minutes" =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "not a number of minutes: $minutes"

# On a failure the work folder, with the logs of both programs (written to their end: the
# programs end first), is kept and named.
begin_session --keep-on-failure
load_places "$build/bin"

# memory PID: "VmHWM VmRSS" of the process, in kB.
memory() { awk '/^VmHWM:/ { h = $2 } /^VmRSS:/ { r = $2 } END { print h, r }' "/proc/$1/status"; }
# heap PID: the bytes the process has allocated and not freed, in kB, as AddressSanitizer
# counts them (read through gdb, which stops the process for a moment); "-" without the
# sanitizer or without gdb. The resident memory of a process under the sanitizer also
# holds what the sanitizer's allocator keeps for itself, which creeps up slowly while the
# program's own heap stays level.
heap() {
  if grep -q libasan "/proc/$1/maps" 2>/dev/null && command -v gdb >/dev/null; then
    timeout 30 gdb -p "$1" -batch -ex 'print (unsigned long)__sanitizer_get_current_allocated_bytes()' \
      2>/dev/null | awk '/^\$1 = / { printf "%d\n", $3 / 1024; found = 1 } END { if (!found) print "-" }'
  else
    echo -
  fi
}
# exchanges: lines received and replies sent so far.
exchanges() { awk '$2 == "<" { r++ } $2 == ">" { s++ } END { print r + 0, s + 0 }' "$work/sim.log"; }

alive() {
  kill -0 "$panel_pid" 2>/dev/null || fail "stgpanel ended: $(tail -n 30 "$work/panel.log")"
  kill -0 "$sim_pid" 2>/dev/null || fail "k450sim ended: $(cat "$work/sim.err")"
}

jog() {
  click "${continuous[@]}"
  local from
  from=$(byte_mark)
  press "$@"
  sleep 1
  release
  await_logged "$from" "Stop 0" 10
}

step_and_wait() {
  click "${step[@]}"
  local from
  from=$(byte_mark)
  click "$@"
  await_end "$from" 30
}

origin_return() {
  click "${origin[@]}"
  local from
  from=$(byte_mark)
  click "${move_cw[@]}"
  await_end "$from" 60
}

round() {
  jog "${move_cw[@]}"
  jog "${move_ccw[@]}"
  step_and_wait "${move_cw[@]}"
  step_and_wait "${move_ccw[@]}"
  click "${axis_y[@]}"
  click "${axis_x[@]}"
  ((rounds % 5 != 4)) || origin_return
  rounds=$((rounds + 1))
  alive
}

report() {
  local when=$1 seconds=$2
  read -r panel_hwm panel_rss <<<"$(memory "$panel_pid")"
  read -r sim_hwm sim_rss <<<"$(memory "$sim_pid")"
  read -r received sent <<<"$(exchanges)"
  panel_heap=$(heap "$panel_pid") sim_heap=$(heap "$sim_pid")
  printf '%-12s %6.0f s  rounds %4d  panel VmHWM %7d kB VmRSS %7d kB heap %6s kB  k450sim VmHWM %6d kB VmRSS %6d kB heap %6s kB  lines %8d replies %8d\n' \
    "$when" "$seconds" "$rounds" "$panel_hwm" "$panel_rss" "$panel_heap" "$sim_hwm" "$sim_rss" "$sim_heap" "$received" "$sent"
}

# AddressSanitizer's own memory must level off, or it looks like the programs' growth: a
# small quarantine of freed memory, which fills within the warm-up; and allocation stacks
# taken by the exact unwinder, which the sanitizer stores once each (the fast one reads
# junk through libraries built without frame pointers, so every stack looks new and the
# store grows for ever). Leaks are still looked for at the end.
export ASAN_OPTIONS="quarantine_size_mb=4:fast_unwind_on_malloc=0:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/forms/lsan.supp:print_suppressions=0"
export LD_LIBRARY_PATH="$build/bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

start_xvfb "$work"
# A short travel, so that an origin return that searches away from the sensor turns at the
# end within seconds.
# The log is read by byte offsets and counted whole, so it must not turn over in the run.
start_panel_with_sim "$panel" "$sim" --travel 1:-3000,3000 --log-limit $((1 << 40))

# The movement amount, once.
click "${step[@]}"
click "${step_box[@]}"
xdotool key ctrl+a type 500

echo "soak: $minutes min with $build"
rounds=0
began=$SECONDS
end=$(awk -v b="$began" -v m="$minutes" 'BEGIN { printf "%d", b + m * 60 }')
warm=$(awk -v b="$began" -v m="$minutes" 'BEGIN { w = m * 12; printf "%d", b + (w < 60 ? w : 60) }')
round
report "first round" $((SECONDS - began))
while ((SECONDS < warm)); do round; done
report "warmed up" $((SECONDS - began))
# What the report has just read stands for the start and, later, for the end.
panel_start=$panel_rss sim_start=$sim_rss panel_heap_start=$panel_heap sim_heap_start=$sim_heap
received0=$received sent0=$sent
next_sample=$((SECONDS + 60))
while ((SECONDS < end)); do
  round
  if ((SECONDS >= next_sample)); then
    report sample $((SECONDS - began))
    next_sample=$((next_sample + 60))
  fi
done
report end $((SECONDS - began))
panel_end=$panel_rss sim_end=$sim_rss
elapsed=$((SECONDS - began))
awk -v R="$received" -v S="$sent" -v r=$((received - received0)) -v s=$((sent - sent0)) -v t="$elapsed" 'BEGIN {
  printf "exchanges: %d lines received and %d replies sent in %d s (%.0f lines a second); after the warm-up %d and %d\n", R, S, t, R / (t > 0 ? t : 1), r, s
}'

close_panel "$closer"
! grep -q 'ERROR: \(Address\|Leak\)Sanitizer\|runtime error:' "$work/panel.log" ||
  fail "the sanitizer reported: $(grep -A 20 'ERROR\|runtime error' "$work/panel.log" | head -n 40)"

kill -TERM "$sim_pid"
await_exit "$sim_pid" 30
sim_pid=''
[[ $EXIT_STATUS -eq 0 ]] || fail "k450sim ended with status $EXIT_STATUS: $(tail -n 40 "$work/sim.err")"
! grep -q 'ERROR: \(Address\|Leak\)Sanitizer\|runtime error:' "$work/sim.err" ||
  fail "the sanitizer reported on k450sim: $(head -n 40 "$work/sim.err")"

# grown START END: whether END is more than 10% and 4 MiB above START (kB).
grown() { (($2 > $1 + 4096 && $2 * 10 > $1 * 11)); }
# heap_grown START END: the same for the heap in use, more than 10% and 512 KiB.
heap_grown() { (($2 > $1 + 512 && $2 * 10 > $1 * 11)); }
# judge NAME RSS_START RSS_END HEAP_START HEAP_END: by the heap in use when it could be
# read (under the sanitizer), else by the resident memory.
verdict=0
judge() {
  if [[ "$4" != - && "$5" != - ]]; then
    if heap_grown "$4" "$5"; then
      echo "FAIL: $1's heap in use grew from $4 kB to $5 kB" >&2
      verdict=1
    fi
  elif grown "$2" "$3"; then
    echo "FAIL: $1's resident memory grew from $2 kB to $3 kB" >&2
    verdict=1
  fi
}
judge "the panel" "$panel_start" "$panel_end" "$panel_heap_start" "$panel_heap"
judge k450sim "$sim_start" "$sim_end" "$sim_heap_start" "$sim_heap"
((verdict == 0)) && echo "PASS: $rounds rounds in $elapsed s; memory did not grow" \
  "(panel VmRSS $panel_start -> $panel_end kB, heap $panel_heap_start -> $panel_heap kB;" \
  "k450sim VmRSS $sim_start -> $sim_end kB, heap $sim_heap_start -> $sim_heap kB)"
exit "$verdict"

#!/usr/bin/env bash
# What the wait for the end of a step move costs: runs stgpanel in a real X window (Xvfb)
# against k450sim with its default reply delay, makes one step move of axis X with the
# window's start speeds (initial 100, driving 1000 pps), and reports, for the time from
# the step command to the motion query answered 0 (both taken from k450sim's log):
#   - the CPU time of the panel and of the simulator, in seconds and as a share of one core;
#   - how many motion queries and how many status refreshes (SB3 queries) the panel made.
# The wait sends its next motion query as soon as the reply to the last one is in, so its
# pace is that of the exchanges.
# Usage: scripts/measure-step-wait.sh [BUILD_DIR [PULSES]]
#   BUILD_DIR  a configured and built tree (default build/release)
#   PULSES     the movement amount (default 2000, about two seconds at 1000 pps)
# K450SIM_OPTIONS, when set, adds options to k450sim's command line (for example
# "--reply-delay 0" to see the wait against a controller that answers at once).
# Needs Xvfb, xdotool and xclip (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/x11_session.sh
source scripts/x11_panel.sh
build=${1:-build/release}
pulses=${2:-2000}
panel=$build/bin/stgpanel sim=$build/bin/k450sim
[[ -x "$panel" && -x "$sim" ]] || fail "no stgpanel and k450sim in $build/bin: build it first"

begin_session
load_places "$build/bin"

# cpu_ticks PID: user and system time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# seconds TIMESTAMP: the log's time of day (…THH:MM:SS.ffffffZ) in seconds.
seconds() { awk -F'[T:Z]' '{ print $2 * 3600 + $3 * 60 + $4 }' <<<"$1"; }

start_xvfb "$work"
# shellcheck disable=SC2086 # the options are words
start_panel_with_sim "$panel" "$sim" ${K450SIM_OPTIONS:-}

click "${step[@]}"
click "${step_box[@]}"
xdotool key ctrl+a type "$pulses"
box_text "${step_box[@]}" >/dev/null # the window has taken the keys
from=$(mark)
panel_before=$(cpu_ticks "$panel_pid") sim_before=$(cpu_ticks "$sim_pid")
click "${move_cw[@]}"

# The move has ended once a motion query is answered 0.
ended=''
for ((tries = 600; tries > 0; tries--)); do
  if after "$from" | awk '$0 == "> 0" && asked { found = 1 } { asked = ($0 == "< MotionAll?") } END { exit !found }'; then
    ended=yes
    break
  fi
  sleep 0.05
done
panel_after=$(cpu_ticks "$panel_pid") sim_after=$(cpu_ticks "$sim_pid")
[[ -n "$ended" ]] || fail "the step move did not end within 30 s"

log=$(tail -n +"$((from + 1))" "$work/sim.log")
start=$(grep -m1 -F "< Axis1:Unit 0:Selsp 0:" <<<"$log" | cut -d' ' -f1)
[[ -n "$start" ]] || fail "k450sim received no step command"
end=$(awk '$2 == "<" && $3 == "MotionAll?" { asked = 1; next } asked && $2 == ">" && $3 == "0" { print $1; exit } { asked = 0 }' <<<"$log")
moving=$(awk -v a="$(seconds "$start")" -v b="$(seconds "$end")" 'BEGIN { printf "%.3f", b - a }')
until_end=$(awk -v e="$end" '{ print } $1 == e { exit }' <<<"$log")
queries=$(grep -c ' < MotionAll?$' <<<"$until_end" || true)
refreshes=$(grep -c ' < Axis1:SB3?$' <<<"$until_end" || true)
hz=$(getconf CLK_TCK)

awk -v pulses="$pulses" -v t="$moving" -v p=$((panel_after - panel_before)) \
  -v s=$((sim_after - sim_before)) -v hz="$hz" -v q="$queries" -v r="$refreshes" 'BEGIN {
  printf "step of %d pulses: %.3f s from the step command to the motion query answered 0\n", pulses, t
  d = t > 0 ? t : 1
  printf "panel CPU      %.2f s (%.0f%% of one core)\n", p / hz, 100 * p / hz / d
  printf "simulator CPU  %.2f s (%.0f%% of one core)\n", s / hz, 100 * s / hz / d
  printf "motion queries %d (%.0f per second)\n", q, q / d
  printf "refreshes      %d (%.1f per second)\n", r, r / d
}'

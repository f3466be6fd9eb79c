#!/usr/bin/env bash
# One regression run of a fuzz target: every seed of its corpus, then fuzzing from them
# with a fixed seed for at most RUNS executions or SECONDS seconds, whichever ends first.
# New inputs and crash artifacts go to a fresh WORK folder, never to the seed folder.
#   run-regression.sh TARGET SEEDS WORK SECONDS RUNS
set -euo pipefail
target=$1 seeds=$2 work=$3 seconds=$4 runs=$5

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$target" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"

#!/usr/bin/env bash
# Runs one fuzz target for long:
#   scripts/fuzz-long.sh TARGET SECONDS [WORKERS]
# TARGET is a fuzz target of the fuzz preset (e.g. parse_number_fuzz; without an argument
# the list is printed). It builds the fuzz preset, then fuzzes for SECONDS seconds from the
# seed corpus fuzz/corpus/TARGET/ and the long-run corpus build/fuzz/long/TARGET/corpus/,
# which keeps what earlier long runs found; WORKERS > 1 runs that many processes at once
# (libFuzzer's fork mode). Crash inputs go to build/fuzz/long/TARGET/artifacts/, the output
# to build/fuzz/long/TARGET/log. The seed folder is never written; to add what a run found
# to it, merge by hand:
#   build/fuzz/bin/TARGET -merge=1 fuzz/corpus/TARGET build/fuzz/long/TARGET/corpus
# and keep the few new files that show something the seeds did not.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=$(sed -n 's/^add_fuzz_target(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
if (($# < 2)); then
  echo "usage: $0 TARGET SECONDS [WORKERS]; targets:" $targets >&2
  exit 2
fi
target=$1 seconds=$2 workers=${3:-1}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ && "$workers" =~ ^[1-9][0-9]*$ ]]; then
  echo "$0: SECONDS and WORKERS are whole numbers from 1: $seconds, $workers" >&2
  exit 2
fi
if ! grep -qx "$target" <<<"$targets"; then
  echo "$0: no fuzz target $target; targets:" $targets >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$target"

work=build/fuzz/long/$target
mkdir -p "$work/corpus" "$work/artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64
  -print_final_stats=1 -artifact_prefix="$work/artifacts/")
((workers > 1)) && options+=(-fork="$workers")
echo "fuzzing $target for $seconds s ($workers worker(s)); output in $work/log"
set +e
"build/fuzz/bin/$target" "${options[@]}" "$work/corpus" "fuzz/corpus/$target" >"$work/log" 2>&1
status=$?
set -e
# The last progress line (executions, coverage as this mode counts it), the final figures
# and whatever went wrong.
grep -E '^#[0-9]+' "$work/log" | tail -n 1 || true
grep -E '^(stat::|Done |INFO: exiting)|ERROR|property broken|SUMMARY|Test unit written' "$work/log" || true
# The coverage of the whole corpus, counted alike for every mode: one pass over it.
"build/fuzz/bin/$target" -runs=0 "$work/corpus" "fuzz/corpus/$target" 2>&1 | grep -E 'INITED' || true
echo "long-run corpus: $(find "$work/corpus" -type f | wc -l) inputs;" \
  "crash artifacts: $(find "$work/artifacts" -type f | wc -l)"
exit $status

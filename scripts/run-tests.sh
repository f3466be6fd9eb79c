#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the debug build (with the
# Windows cross-builds, their export checks and the run under Wine), then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer. The release build,
# which the benchmarks use, is built too (its benchmarks are not run), so that what
# only an optimising compiler reports cannot break it unseen; lintian checks the Debian
# packages it makes, and cpack makes the release packages. Last, the fuzz preset
# (clang, libFuzzer) builds the fuzz targets and runs each briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in debug sanitize; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  echo "=== $preset: test"
  ctest --preset "$preset"
done
echo "=== release: configure and build (benchmarks not run), lintian on its packages, cpack"
cmake --preset release
cmake --build --preset release
ctest --preset release
cpack --preset release
echo "=== fuzz: configure, build and the short regression runs"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
echo "=== all tests passed"

#!/usr/bin/env bash
# Debian's own checker on the release packaging: cpack makes the Debian packages from this
# build into a scratch folder, and lintian (with its pedantic and informational checks
# shown) must report no error and no warning on any of them. An override is taken only
# from the package's own file (usr/share/lintian/overrides), which gives each its reason.
# Usage: deb_lintian_test.sh BUILD_DIR
set -euo pipefail
build=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d "$build/deb-lintian-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the Debian packages: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
[[ -f "${debs[0]}" ]] || fail "cpack made no .deb: $(ls "$work/out")"

status=0
for deb in "${debs[@]}"; do
  # Every tag that lintian finds, its error and warning tags among them; lintian's own
  # failure (it could not check the package) is a failure too.
  report=$(lintian --display-info --pedantic --display-experimental --show-overrides \
    --fail-on none "$deb" 2>"$work/lintian.err") ||
    fail "lintian could not check $(basename "$deb"): $(cat "$work/lintian.err")"
  [[ -n $report ]] && printf '%s\n' "$report"
  if grep -Eq '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings on $(basename "$deb")" >&2
    status=1
  fi
done
((status == 0)) || exit 1
echo "PASS: lintian reports no error and no warning on ${#debs[@]} package(s):" \
  "$(cd "$work/out" && echo *.deb)"

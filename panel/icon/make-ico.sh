#!/usr/bin/env bash
# Makes a Windows icon file from an SVG image: the image drawn by rsvg-convert at each size
# Windows picks from, 16 to 256 pixels square, each stored as a PNG image (as Windows Vista
# and later read icons). The same image gives the same bytes.
# usage: make-ico.sh SVG OUT.ico [RSVG_CONVERT]
set -euo pipefail

fail() {
  echo "make-ico.sh: $*" >&2
  exit 1
}

[[ $# -eq 2 || $# -eq 3 ]] || fail "usage: make-ico.sh SVG OUT.ico [RSVG_CONVERT]"
svg=$1 out=$2 rsvg=${3:-rsvg-convert}
command -v "$rsvg" >/dev/null || fail "no $rsvg: apt-get install librsvg2-bin"
[[ -f $svg ]] || fail "no image $svg"
sizes=(16 20 24 32 40 48 64 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in "${sizes[@]}"; do
  "$rsvg" --width "$size" --height "$size" --format png --output "$work/$size.png" "$svg" ||
    fail "$rsvg could not draw $svg at $size pixels"
  [[ $(head -c 8 "$work/$size.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "$rsvg made no PNG image at $size pixels"
done

# le BYTES VALUE: VALUE as BYTES bytes, least significant first, as printf escapes.
le() {
  local i
  for ((i = 0; i < $1; i++)); do printf '\\x%02x' $((($2 >> (8 * i)) & 255)); done
}

# The header (reserved, type 1: icon, the count), one 16-byte entry per image (width and
# height, 0 for 256; no palette; 1 plane; 32 bits a pixel; the image's length and offset),
# then the images.
{
  printf "$(le 2 0)$(le 2 1)$(le 2 ${#sizes[@]})"
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    length=$(stat -c %s "$work/$size.png")
    printf "$(le 1 $((size % 256)))$(le 1 $((size % 256)))$(le 1 0)$(le 1 0)$(le 2 1)$(le 2 32)"
    printf "$(le 4 "$length")$(le 4 "$offset")"
    offset=$((offset + length))
  done
  for size in "${sizes[@]}"; do cat "$work/$size.png"; done
} >"$work/icon.ico"
mkdir -p "$(dirname "$out")"
mv -f "$work/icon.ico" "$out"

#!/usr/bin/env bash
# Checks the Windows programs and DLLs in a folder as they go to the operators (the release
# ZIP unpacked): no PE file carries debug information (.debug_* sections); the project's
# own programs and DLLs each carry a version resource with the project's version, in its
# numbers and its texts, their file's own name and a description of what it is, in one
# language that the resource's translation table names (what Windows shows in a file's
# properties); and STGPANEL.EXE has an icon of several sizes, 16 to 256 pixels. The
# resources are read back from each file by windres.
# usage: check_release_binaries.sh FOLDER VERSION OBJDUMP WINDRES
set -euo pipefail

fail() {
  echo "check_release_binaries: FAILED: $*" >&2
  exit 1
}

[[ $# -eq 4 ]] || fail "usage: $0 FOLDER VERSION OBJDUMP WINDRES"
folder=$1 version=$2 objdump=$3 windres=$4
[[ -d $folder ]] || fail "no folder $folder"
[[ $version =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || fail "$version is no version"

# Every PE file: none with debug sections.
count=0
while read -r file; do
  sections=$("$objdump" -h "$folder/$file") || fail "$objdump cannot read $file"
  debug=$(awk '$2 ~ /^\.debug_/ { print $2 }' <<<"$sections" | tr '\n' ' ')
  [[ -z $debug ]] || fail "$file carries debug information: $debug"
  count=$((count + 1))
done < <(cd "$folder" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) -printf '%P\n' | LC_ALL=C sort)
((count > 0)) || fail "no program or DLL in $folder"

# The numbers of the version: 1.0 is 1, 0, 0, 0.
IFS=. read -ra parts <<<"$version"
while ((${#parts[@]} < 4)); do parts+=(0); done
numbers="${parts[0]}, ${parts[1]}, ${parts[2]}, ${parts[3]}"

# value RC NAME: the text of the version resource's VALUE NAME in the decompiled RC.
value() { sed -n "s/^ *VALUE \"$2\", \"\(.*\)\"\$/\1/p" <<<"$1"; }

# file|kind (0x1 program, 0x2 DLL)|its description (grep -E)
ours=(
  "x86/STGLINK.DLL|0x2|^STGLINK, .*transport library \(32-bit\)$"
  "x64/STGLINK.DLL|0x2|^STGLINK, .*transport library \(64-bit\)$"
  "stgpanel/STGLINK.DLL|0x2|^STGLINK, .*transport library \(64-bit\)$"
  "x86/K450.DLL|0x2|^K450, .*scripting library \(32-bit\)$"
  "x64/K450.DLL|0x2|^K450, .*scripting library \(64-bit\)$"
  "x86/k450.exe|0x1|^k450, .*command.* \(32-bit\)$"
  "x64/k450.exe|0x1|^k450, .*command.* \(64-bit\)$"
  "stgpanel/STGPANEL.EXE|0x1|^STGPANEL, .*operator panel$"
  "simulator-for-wine/k450sim.exe|0x1|^k450sim, a simulated K450 controller .*Wine \(not for Windows\)$"
)
product='' company=''
for entry in "${ours[@]}"; do
  IFS='|' read -r file kind description <<<"$entry"
  [[ -f $folder/$file ]] || fail "no $file"
  rc=$("$windres" -i "$folder/$file" -O rc 2>&1) || fail "$windres cannot read the resources of $file: $rc"
  resources=$(grep -c '^1 VERSIONINFO$' <<<"$rc" || true)
  [[ $resources == 1 ]] || fail "$file has $resources version resources, not one"
  for field in FILEVERSION PRODUCTVERSION; do
    got=$(sed -n "s/^ *$field //p" <<<"$rc")
    [[ $got == "$numbers" ]] || fail "$file: $field is \"$got\", not $numbers (the version $version)"
  done
  got=$(sed -n 's/^ *FILETYPE //p' <<<"$rc")
  [[ $got == "$kind" ]] || fail "$file: FILETYPE is \"$got\", not $kind"
  for name in FileVersion ProductVersion; do
    got=$(value "$rc" "$name")
    [[ $got == "$version" ]] || fail "$file: $name is \"$got\", not \"$version\""
  done
  got=$(value "$rc" OriginalFilename)
  [[ $got == "$(basename "$file")" ]] || fail "$file: OriginalFilename is \"$got\""
  got=$(value "$rc" FileDescription)
  [[ $got =~ $description ]] || fail "$file: FileDescription is \"$got\", which does not say what it is"
  for name in ProductName CompanyName LegalCopyright InternalName; do
    [[ -n $(value "$rc" "$name") ]] || fail "$file: no $name"
  done
  # One product and one company for all.
  : "${product:=$(value "$rc" ProductName)}" "${company:=$(value "$rc" CompanyName)}"
  [[ $(value "$rc" ProductName) == "$product" && $(value "$rc" CompanyName) == "$company" ]] ||
    fail "$file: ProductName or CompanyName differs from the other files'"
  # The strings' block is the language and code page that the translation table names.
  block=$(sed -n '/BLOCK "StringFileInfo"/,/BLOCK "VarFileInfo"/s/^ *BLOCK "\([0-9A-Fa-f]\{8\}\)"$/\1/p' <<<"$rc")
  translation=$(sed -n 's/^ *VALUE "Translation", 0x\([0-9a-f]*\), \([0-9]*\)$/\1 \2/p' <<<"$rc")
  [[ -n $block && -n $translation ]] || fail "$file: no string block or no translation table"
  read -r language codepage <<<"$translation"
  [[ ${block,,} == $(printf '%04x%04x' $((16#$language)) "$codepage") ]] ||
    fail "$file: the strings are in block $block, the translation table names $translation"
done

# STGPANEL.EXE's icon: a group icon whose images are 32-bit ones of 16, 32, 48 and 256
# pixels at least (windres writes each image's width and height in octal, 0 for 256).
rc=$("$windres" -i "$folder/stgpanel/STGPANEL.EXE" -O rc)
grep -q 'RT_GROUP_ICON' <<<"$rc" || fail "STGPANEL.EXE has no icon"
sizes=$(sed -n 's/^ *"\\\([0-7]*\)\\\([0-7]*\)\\000\\000", 1, 32, .*Element no.*/\1 \2/p' <<<"$rc" |
  while read -r width height; do
    [[ $width == "$height" ]] || echo "not-square"
    w=$((8#$width))
    echo $((w == 0 ? 256 : w))
  done | tr '\n' ' ')
for size in 16 32 48 256; do
  [[ " $sizes" == *" $size "* ]] || fail "STGPANEL.EXE's icon has no 32-bit image of $size pixels (it has: $sizes)"
done
[[ $sizes != *not-square* ]] || fail "STGPANEL.EXE's icon has an image that is not square"

echo "check_release_binaries: $count programs and DLLs without debug information;" \
  "${#ours[@]} with the version resource of $version; STGPANEL.EXE's icon of sizes $sizes"

#!/usr/bin/env bash
# Makes a program's manual page from its --help text with help2man, so that the page says
# what the program says and cannot drift from it: the usage line becomes the synopsis, the
# options (or the commands) their section, the "Environment:" and "Files:" blocks theirs,
# and the paragraph that begins "Exit status:" the EXIT STATUS section. The page must hold all of these and
# render without a warning; it is written compressed (gzip -9n: the same text gives the
# same bytes).
# usage: make-manual-page.sh HELP2MAN PROGRAM VERSION "WHAT IT IS" OUT.1.gz
set -euo pipefail

fail() {
  echo "make-manual-page.sh: $*" >&2
  exit 1
}

[[ $# -eq 5 ]] || fail "usage: make-manual-page.sh HELP2MAN PROGRAM VERSION \"WHAT IT IS\" OUT.1.gz"
help2man=$1 program=$2 version=$3 name=$4 out=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page's date is SOURCE_DATE_EPOCH's where it is set (help2man reads it), so a rebuild
# gives the same page.
"$help2man" --no-info --section=1 --version-string="$version" --name="$name" \
  --output="$work/page.1" "$program" || fail "help2man could not read $program --help"

# "Exit status:" opens a paragraph of the help; here it is a section of its own. The line
# is either a heading alone (help2man makes it a subsection) or the start of a paragraph.
awk '
  /^\.SS "Commands:"$/ { print ".SH COMMANDS"; next }
  /^\.SS "Exit status:"$/ { print ".SH \"EXIT STATUS\""; next }
  /^Exit status: / { print ".SH \"EXIT STATUS\""; sub(/^Exit status: /, ""); }
  { print }
' "$work/page.1" >"$work/sections.1"

# A program of commands ("Commands:" in its --help) has each command's own --help (its
# usage, what it does, its options) as a subsection of COMMANDS, as it says it.
if grep -qx '\.SH COMMANDS' "$work/sections.1"; then
  commands=$("$program" --help | awk '/^Commands:$/ { on = 1; next } on && /^$/ { exit }
                                      on && /^  [[:alnum:]]/ { print $1 }')
  [[ -n $commands ]] || fail "$program --help lists no command below \"Commands:\""
  : >"$work/commands.1"
  for command in $commands; do
    "$program" "$command" --help >"$work/command.txt" ||
      fail "$program $command --help failed"
    {
      printf '.SS "%s %s"\n.nf\n' "$(basename "$program")" "$command"
      # The text as it is: backslashes and hyphens escaped, a leading dot or quote kept.
      sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/" "$work/command.txt"
      printf '.fi\n'
    } >>"$work/commands.1"
  done
  awk -v extra="$work/commands.1" '
    /^\.SH / && in_commands { while ((getline line < extra) > 0) print line; in_commands = 0 }
    /^\.SH COMMANDS$/ { in_commands = 1 }
    { print }' "$work/sections.1" >"$work/with-commands.1"
  mv "$work/with-commands.1" "$work/sections.1"
fi

grep -Eqx '\.SH (OPTIONS|COMMANDS)' "$work/sections.1" ||
  fail "the page of $program has no section OPTIONS or COMMANDS: its --help needs the block"
for section in NAME SYNOPSIS DESCRIPTION '"EXIT STATUS"' ENVIRONMENT FILES; do
  grep -qx "\.SH $section" "$work/sections.1" ||
    fail "the page of $program has no section $section: its --help needs the block it comes from"
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/sections.1" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the page of $program renders with warnings: $warnings"

gzip -9n <"$work/sections.1" >"$work/page.1.gz"
mkdir -p "$(dirname "$out")"
mv -f "$work/page.1.gz" "$out"

#!/bin/sh
# The manual pages and the programs' --help must not drift apart: every command that
# `sonarch-cli --help` lists has its own section (.SS COMMAND) in sonarch-cli.1, every
# option of `sonarch-cli COMMAND --help` is named in that section, and every option of
# `sonarch-cli --help` and of `sonarch --help` is named in its page.
# Usage: manual_matches_help.sh SONARCH_CLI SONARCH MAN_FOLDER
set -eu
cli=$1
gui=$2
man=$3
failures=0

fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The page as plain words: roff's "\-" is a hyphen, font changes go.
plain() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }

# The options a help text names ("--data", "--keep-names", ...).
options_in() { grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u; }

# The lines of one command's section: from ".SS NAME" to the next section.
section_of() {
  plain "$man/sonarch-cli.1.in" | awk -v name="$1" '
    /^\.S[SH] / { inside = ($0 == ".SS " name) }
    inside'
}

commands=$("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p')
[ -n "$commands" ] || fail "sonarch-cli --help lists no commands"
for command in $commands; do
  section=$(section_of "$command")
  if [ -z "$section" ]; then
    fail "sonarch-cli.1 has no section for the command $command"
    continue
  fi
  for option in $("$cli" "$command" --help | options_in); do
    [ "$option" = --help ] && continue
    printf '%s\n' "$section" | grep -q -- "$option\\b" ||
      fail "sonarch-cli.1 names no $option in the section of $command"
  done
done

check_global_options() {
  page=$1
  shift
  for option in $("$@" --help | sed -n '/^Options:/,/^$/p' | options_in); do
    plain "$man/$page" | grep -q -- "^\.[BI]*R* *$option\\b" ||
      fail "$page does not describe the option $option"
  done
}
check_global_options sonarch-cli.1.in "$cli"
check_global_options sonarch.1.in "$gui"

[ "$failures" -eq 0 ] || exit 1
echo "the manual pages cover every command and option of --help"

#!/bin/bash
# The bash completion of sonarch-cli completes the commands and options that the program's
# --help names, database names from the data folder (quoted when they hold a blank) and
# the kinds of --node.
# Usage: completion_test.sh SONARCH_CLI COMPLETION_SCRIPT
set -u
cli=$1
. /usr/share/bash-completion/bash_completion
. "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/Rock.db" "$work/My Jazz.db" "$work/.sonarch-new-1.db" "$work/notes.txt"
failures=0

# complete LINE EXPECTED: the words offered at the end of LINE, sorted, one line.
complete_line() {
  local line=$1 expected=$2
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMPREPLY=()
  _sonarch_cli 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$expected " ]; then
    echo "$line => $got, expected $expected"
    failures=$((failures + 1))
  fi
}

complete_line "$cli li" "list listing"
complete_line "$cli --v" "--version"
complete_line "$cli list --n" "--node"
complete_line "$cli list --node " "A= D= I= L="
complete_line "$cli --data $work list --database " "My\\ Jazz Rock"
complete_line "$cli --data $work transfer --database Rock --to-database M" "My\\ Jazz"

[ "$failures" -eq 0 ] || exit 1
echo "the completion offers commands, options, databases and node kinds"

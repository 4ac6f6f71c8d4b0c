#!/usr/bin/env bash
# The hsp component installed into a temporary prefix, then its bash completion loaded the way
# bash-completion loads it and asked what it offers after each kind of word: commands, a
# command's options, formats, files of the right kind, nothing where a coordinate goes.
#   check-completion.sh BUILD_DIR
# Exits 77 (skipped) when bash-completion is not installed.
set -uo pipefail
build="$1"
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --component hsp --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the hsp component does not install"; }
script="$work/prefix/share/bash-completion/completions/hsp"
[ -f "$script" ] || fail "the completion is not installed as share/bash-completion/completions/hsp"
[ -x "$work/prefix/bin/hsp" ] || fail "hsp is not installed in bin/"

mkdir -p "$work/files/folder"
touch "$work/files/"{plan.hsp,OLD.HSP,shapes.json,page.html,notes.txt}
cd "$work/files" || exit 1

# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$script"
complete -p hsp >/dev/null 2>&1 || fail "the script does not register a completion for hsp"

# What the completion offers for the command line $1 (the cursor at its end), sorted.
offers() {
  COMP_LINE="$1"
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _hsp hsp "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
  local got
  got="$(offers "$1")"
  if [ "$got" != "$2" ]; then
    echo "FAIL: '$1' offers '$got', expected '$2'" >&2
    failures=$((failures + 1))
  fi
}

expect "hsp " "export help hit import info transform validate"
expect "hsp i" "import info"
expect "hsp --" "--help --version"
expect "hsp info --" "--help --json --points"
expect "hsp hit --c" "--count-disabled"
expect "hsp export plan.hsp --to " "coco html json labelme page svg tiled"
expect "hsp export plan.hsp --to=j" "json"
expect "hsp import shapes.json --from " "html json labelme tiled"
expect "hsp import shapes.json --" "--from= --help --output= --simplify"
expect "hsp import shapes.json --s" "--simplify"
expect "hsp help h" "hit"
expect "hsp info " "OLD.HSP folder plan.hsp"
expect "hsp validate plan.hsp " "OLD.HSP folder plan.hsp"
expect "hsp import " "folder page.html shapes.json"
expect "hsp import shapes.json -f json -o " "OLD.HSP folder plan.hsp"
expect "hsp hit plan.hsp " ""
expect "hsp hit plan.hsp -5" ""
expect "hsp export plan.hsp " ""
expect "hsp transform --" "--help --offset= --output= --scale="
expect "hsp transform " "OLD.HSP folder plan.hsp"
expect "hsp transform plan.hsp --scale " ""
expect "hsp transform plan.hsp --offset -3,4 -o " "OLD.HSP folder plan.hsp"

[ $failures -eq 0 ] || exit 1
echo "completion: all cases passed"

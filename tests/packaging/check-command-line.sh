#!/usr/bin/env bash
# The program's arguments, run as a user runs them: --version, --help, two files, an unknown
# option, and a file that opens (or cannot be read) with the editor staying up until its window
# is shown (HSE_QUIT_WHEN_SHOWN). Settings go to a temporary folder.
#   check-command-line.sh PROGRAM VERSION FIXTURES_DIR
set -uo pipefail
program="$1"
version="$2"
fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

# Without any display (over SSH, say) both still answer: they come before the GUI starts.
for option in --version --help; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" $option >"$work/out" 2>&1 ||
    fail "$option without a display exited with $?: $(cat "$work/out")"
done
grep -q '\[FILE\]' "$work/out" || fail "--help without a display: $(cat "$work/out")"

out="$("$program" --version)" || fail "--version exited with $?"
[ "$out" = "hotspot-editor $version" ] || fail "--version printed: $out"
"$program" --help | grep -q '\[FILE\]' || fail "--help does not name FILE"

"$program" a.hsp b.hsp >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "two files exited with $status"
grep -q "one file at most" "$work/err" || fail "two files: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "two files wrote to standard output"

"$program" --frobnicate >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "an unknown option did not exit with 2"

# A readable hotspot file and an image open; the window comes up and the program quits.
printf 'IQVH001\x00\x00\x00\x00\x32\x00\x32\x00' >"$work/map.hsp"
head -c 256 /dev/zero | tr '\0' ' ' >>"$work/map.hsp"
for file in "$work/map.hsp" "$fixtures/images/rgb.png"; do
  out="$(HSE_QUIT_WHEN_SHOWN=1 timeout 60 "$program" "$file")" || fail "$file: exited with $?"
  [ "$out" = shown ] || fail "$file: printed $out"
done
echo "command line: all cases passed"

#!/usr/bin/env bash
# The web page `hsp export --to page` writes, checked in headless Chromium (check-webpage.js).
#   check-webpage.sh HSP FIXTURES_DIR
# Exits 77 (skipped) when Chromium or node is not installed.
set -uo pipefail
hsp="$1"
fixtures="$2"
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || { echo "chromium is not installed"; exit 77; }
command -v node >/dev/null || { echo "node is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$hsp" import "$fixtures/page/overlaps.json" --from json -o "$work/overlaps.hsp" || exit 1
"$hsp" export "$work/overlaps.hsp" --to page -o "$work/overlaps.html" || exit 1
cp "$fixtures/images/alpha.png" "$work/picture.png"
node "$(dirname "$0")/check-webpage.js" "$chromium" "$hsp" "$work/overlaps.hsp" \
  "$work/overlaps.html" "$work/profile"

#!/usr/bin/env bash
# Runs the checks distributions run on the desktop files under packaging/: the desktop entry,
# the AppStream metainfo and the MIME package, each with its own validator.
set -euo pipefail
packaging="$1"
id=net.hotspoteditor.HotspotEditor

desktop-file-validate "$packaging/$id.desktop"
appstreamcli validate --no-net --explain "$packaging/$id.metainfo.xml"
xmllint --noout "$packaging/$id.mime.xml" "$packaging/icons/$id.svg"

# The desktop entry, the metainfo and the icon name agree with one another.
grep -qx "Icon=$id" "$packaging/$id.desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$packaging/$id.metainfo.xml"
grep -q '^MimeType=application/x-hotspot-map;' "$packaging/$id.desktop"

# Every hicolor size, square and of its size.
for size in 16 22 24 32 48 64 128 256; do
  png="$packaging/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || { echo "missing $png" >&2; exit 1; }
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || { echo "$png is ${w}x$h" >&2; exit 1; }
done
echo "desktop files valid"

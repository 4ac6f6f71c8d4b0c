#!/usr/bin/env bash
# Renders the application icon's hicolor PNGs (16 to 256 pixels) from its SVG with Qt SVG.
# The PNGs are committed; run this only after changing the SVG, then commit the new PNGs.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tool="$(mktemp -d)/render-icons"
trap 'rm -rf "$(dirname "$tool")"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC "$here/render-icons.cpp" -o "$tool" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tool" "$here/net.hotspoteditor.HotspotEditor.svg" "$here/hicolor"

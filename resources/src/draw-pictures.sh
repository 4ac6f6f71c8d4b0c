#!/usr/bin/env bash
# Redraws the toolbar pictures, the toolbar background and the About logo from drawpictures.cpp.
# The PNGs are committed; run this only after changing a drawing, then commit the new PNGs.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
resources="$(dirname "$here")"
tool="$(mktemp -d)/drawpictures"
trap 'rm -rf "$(dirname "$tool")"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC "$here/drawpictures.cpp" -o "$tool" $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$resources/icons" "$resources/toolbar" "$resources/about"
QT_QPA_PLATFORM=offscreen "$tool" "$resources"

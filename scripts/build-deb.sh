#!/usr/bin/env bash
# Installs what is missing, builds the editor for release and packs it as a Debian package with
# CPack: build-deb/hotspot-editor_<version>_<arch>.deb, its dependencies worked out by
# dpkg-shlibdeps from the libraries the program links.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DHSE_BUILD_TESTS=OFF -DHSE_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)

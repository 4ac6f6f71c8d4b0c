#!/usr/bin/env bash
# Installs what is missing, builds the editor, the library and the tool for release (with debug
# information) and packs them as Debian packages with CPack, in build-deb/:
# hotspot-editor, hsp, libhsp1 and libhsp-dev (<name>_<version>_<arch>.deb), each with its
# debug symbols in <name>-dbgsym_<version>_<arch>.ddeb and its dependencies worked out by
# dpkg-shlibdeps from the libraries its programs link. HSE_PACKAGE_MAINTAINER="Name <address>"
# in the environment names the maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
maintainer=()
[ -n "${HSE_PACKAGE_MAINTAINER:-}" ] && maintainer=(-DHSE_PACKAGE_MAINTAINER="$HSE_PACKAGE_MAINTAINER")
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DHSE_BUILD_TESTS=OFF \
  -DHSE_BUILD_BENCH=OFF "${launcher[@]}" "${maintainer[@]}" >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)

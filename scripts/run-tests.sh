#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once in a normal build, once in a build of the
# library alone with Qt out of reach, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# The library, the tool, the formats and the Python module build and pass their tests where no
# Qt is installed: CMake is kept from finding it, and no program or library built may load it.
cmake -S . -B build-lib -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHSE_EDITOR=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DHSE_BUILD_BENCH=OFF >/dev/null
cmake --build build-lib -j"$jobs"
if grep -qi 'qt6' build-lib/compile_commands.json ||
  find build-lib -type f \( -perm -u+x -o -name '*.so*' \) -exec sh -c \
    'readelf -d "$1" 2>/dev/null | grep -qi "libQt"' _ {} \; -print | grep -q .; then
  echo "the library-only build uses Qt" >&2
  exit 1
fi
(cd build-lib && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHSE_SANITIZE=ON -DHSE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$jobs")

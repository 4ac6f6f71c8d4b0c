#!/usr/bin/env bash
# Builds every Debian package from a build folder and checks each as an administrator would:
# lintian finds no error and no warning; each package holds its own files and nothing else,
# with its copyright file, its changelog and its manual pages; no maintainer script calls
# ldconfig, the shared library's package activates dpkg's trigger and names its library in a
# shlibs file; programs and libraries are stripped and hardened, their debug files in
# <package>-dbgsym; the development package depends on the library of its own version.
#   check-packages.sh BUILD_DIR VERSION MAINTAINER PACKAGE...
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$2"
maintainer="$3"
shift 3
packages=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the packages"; }

# The files each package may hold (shell patterns), beside its folder in /usr/share/doc.
allowed() {
  case "$1" in
    hotspot-editor) echo 'usr/bin/hotspot-editor usr/share/hotspot-editor/* usr/lib/hotspot-editor/*
      usr/share/applications/* usr/share/metainfo/* usr/share/mime/packages/*
      usr/share/icons/hicolor/* usr/share/man/man1/hotspot-editor.1.gz' ;;
    hsp) echo 'usr/bin/hsp usr/share/man/man1/hsp.1.gz usr/share/bash-completion/completions/hsp' ;;
    libhsp1) echo 'usr/lib/*/libhsp.so.1 usr/lib/*/libhsp.so.1.*' ;;
    libhsp-dev) echo 'usr/include/hsp/* usr/lib/*/libhsp.so usr/lib/*/cmake/Hsp/*
      usr/lib/*/pkgconfig/hsp.pc usr/share/man/man3/hsp.3.gz' ;;
  esac
}
required() {
  case "$1" in
    hotspot-editor) echo 'usr/bin/hotspot-editor usr/share/man/man1/hotspot-editor.1.gz' ;;
    hsp) echo 'usr/bin/hsp usr/share/man/man1/hsp.1.gz' ;;
    libhsp1) echo 'usr/lib/*/libhsp.so.1' ;;
    libhsp-dev) echo 'usr/include/hsp/hsp.h usr/include/hsp/hsp.hpp usr/lib/*/libhsp.so
      usr/lib/*/cmake/Hsp/HspConfig.cmake usr/lib/*/pkgconfig/hsp.pc usr/share/man/man3/hsp.3.gz' ;;
  esac
}

shopt -s nullglob
for package in "${packages[@]}"; do
  debs=("$work/pkg/${package}_${version}_"*.deb)
  [ ${#debs[@]} -eq 1 ] || fail "no single package $package: $(ls "$work/pkg")"
  deb="${debs[0]}"
  root="$work/root-$package"
  control="$work/control-$package"
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -e "$deb" "$control"

  # lintian: no errors and no warnings.
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian on $package"; }

  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package: version"
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "$package: maintainer"

  # Its files and nothing else; the copyright file and a changelog of this version.
  for pattern in $(required "$package"); do
    matches=("$root"/$pattern)
    [ ${#matches[@]} -ge 1 ] && [ -e "${matches[0]}" ] || fail "$package lacks $pattern"
  done
  doc="usr/share/doc/$package"
  [ -f "$root/$doc/copyright" ] || fail "$package has no copyright file"
  gzip -dc "$root/$doc/changelog.gz" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "$package: the changelog is not of version $version"
  set -f
  # shellcheck disable=SC2207
  patterns=($(allowed "$package") "$doc/*")
  set +f
  while IFS= read -r f; do
    ok=0
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2254
      case "$f" in $pattern) ok=1 ;; esac
    done
    [ $ok -eq 1 ] || fail "$package should not hold $f"
  done < <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)

  # No maintainer script runs ldconfig; dpkg's trigger does.
  for script in preinst postinst prerm postrm; do
    if [ -f "$control/$script" ] && grep -q ldconfig "$control/$script"; then
      fail "$package: $script calls ldconfig"
    fi
  done
  case "$package" in
    libhsp1)
      grep -qx 'activate-noawait ldconfig' "$control/triggers" 2>/dev/null ||
        fail "libhsp1 does not activate the ldconfig trigger"
      grep -q "^libhsp 1 libhsp1 (>= $version)$" "$control/shlibs" 2>/dev/null ||
        fail "libhsp1 names its library in no shlibs file" ;;
    libhsp-dev)
      grep -q "libhsp1 (= $version)" <<<"$(dpkg-deb -f "$deb" Depends)" ||
        fail "libhsp-dev does not depend on libhsp1 $version" ;;
    *) [ ! -f "$control/triggers" ] || fail "$package activates a trigger" ;;
  esac

  # Every program and library: stripped, bound at start-up, read-only relocations; its debug
  # information in the -dbgsym package under its build ID.
  while IFS= read -r elf; do
    name="${elf#"$root"/}"
    sections="$(readelf -S -W "$elf")"
    ! grep -q '\.debug_info\|\.symtab' <<<"$sections" || fail "$package: $name is not stripped"
    grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf -d -W "$elf")" || fail "$package: $name is not linked with -z now"
    grep -q 'GNU_RELRO' <<<"$(readelf -l -W "$elf")" || fail "$package: $name has no RELRO"
    id="$(readelf -n "$elf" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
    dbgsym=("$work/pkg/${package}-dbgsym_${version}_"*.ddeb)
    [ ${#dbgsym[@]} -eq 1 ] || fail "$package has no -dbgsym package"
    grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$(dpkg-deb -c "${dbgsym[0]}")" ||
      fail "$package: the debug file of $name is not in its -dbgsym package"
  done < <(find "$root" -type f -exec sh -c 'head -c4 "$1" | grep -q "ELF"' _ {} \; -print)
done

# The programs use the checked forms of the string and memory functions.
for program in "$work"/root-*/usr/bin/*; do
  grep -q '__[a-z_]*_chk' <<<"$(readelf --dyn-syms -W "$program")" ||
    fail "${program#"$work"/} is not built with -D_FORTIFY_SOURCE=2"
done
echo "packages checked: ${packages[*]}"

#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a temporary root and checks
# the installed tree: every file in its place and nothing else, the package's dependencies,
# the installed desktop files, and the installed program starting offscreen and finding the
# files it ships with.
#   check-install.sh BUILD_DIR VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$2"
id=net.hotspoteditor.HotspotEditor
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/pkg/hotspot-editor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb of the editor"
deb="${debs[0]}"
root="$work/root"
dpkg-deb -x "$deb" "$root"

# The package's fields; its dependencies come from the libraries the program links.
[ "$(dpkg-deb -f "$deb" Package)" = hotspot-editor ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins fonts-urw-base35; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Every file in its place.
expected=(
  usr/bin/hotspot-editor
  usr/share/hotspot-editor/QVHSE400.HLP
  usr/share/hotspot-editor/type.mgk
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/mime/packages/$id.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/hotspot-editor.1.gz
  usr/share/doc/hotspot-editor/copyright
  usr/share/doc/hotspot-editor/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
# Nothing outside the folders an installed editor owns; only programs in bin/.
while IFS= read -r f; do
  case "$f" in
    usr/bin/*)
      [ -x "$root/$f" ] && [ "$(head -c4 "$root/$f" | od -An -c | tr -d ' ')" = "177ELF" ] ||
        fail "$f in bin/ is not a program" ;;
    usr/lib/hotspot-editor/* | usr/share/hotspot-editor/* | usr/share/applications/$id.desktop | \
      usr/share/metainfo/$id.metainfo.xml | usr/share/mime/packages/$id.xml | \
      usr/share/icons/hicolor/*/apps/$id.* | usr/share/doc/hotspot-editor/* | \
      usr/share/man/man1/hotspot-editor.1.gz) ;;
    *) fail "$f should not be installed" ;;
  esac
done < <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)

# The installed desktop files pass the validators.
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "metainfo"

# The installed program starts, shows its window and quits; it finds its help file.
export QT_QPA_PLATFORM=offscreen
program="$root/usr/bin/hotspot-editor"
[ "$("$program" --version)" = "hotspot-editor $version" ] || fail "--version"
"$program" --help | grep -q -- '--version' || fail "--help"
shown="$(HSE_QUIT_WHEN_SHOWN=1 timeout 120 "$program")" || fail "the program did not quit by itself"
[ "$shown" = shown ] || fail "the program did not report its window: $shown"
# The test of the data paths, run from the installed bin/ folder, looks where the installed
# program looks.
cp "$build/bin/tst_apppaths" "$root/usr/bin/"
"$root/usr/bin/tst_apppaths" -silent || fail "the installed tree's data files are not found"
echo "install tree complete: ${#expected[@]} files in place"

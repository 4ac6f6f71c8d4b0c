#!/usr/bin/env bash
# Proves the README's two commands on a fresh machine: makes a minimal Debian 12 root with
# debootstrap, copies a clean clone of the committed HEAD into it and runs, inside it,
#   1. scripts/run-editor.sh as a user who is not root and has no sudo (it must name what to
#      install and exit with status 3),
#   2. scripts/run-editor.sh as root (offscreen, quitting once the window is shown),
#   3. scripts/run-tests.sh as root,
# printing the time each took. Needs root and Debian's archive; not part of CI.
#   check-fresh-machine.sh [ROOT_FOLDER]   (a new folder under /var/tmp when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-machine.sh: run it as root" >&2; exit 2; }
command -v debootstrap >/dev/null || {
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
}

root="${1:-$(mktemp -d /var/tmp/hse-fresh.XXXXXX)}"
# The root's own folder is the chroot's "/": mktemp makes it for root alone, and the user
# without sudo must be able to reach the programs in it.
chmod 755 "$root"
mirror="${HSE_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
step() { printf '\n== %s\n' "$*"; }
timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  times+=("$(printf '%-46s %5d s' "$name" $((SECONDS - start)))")
}
times=()

step "Minimal Debian 12 root in $root"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  timed "debootstrap --variant=minbase bookworm" \
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; exit 1; }
fi
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc sys dev dev/pts; do
  mkdir -p "$root/$m"
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
mkdir -p "$root/dev/shm"
mount -t tmpfs tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")

step "A clean clone of $(git rev-parse --short HEAD)"
rm -rf "$root/work/hotspot-editor"
mkdir -p "$root/work"
git clone -q --no-local "$PWD" "$root/work/hotspot-editor"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

step "scripts/run-editor.sh as a user without sudo"
in_root sh -c 'id fresh >/dev/null 2>&1 || useradd -m fresh'
in_root sh -c 'cp -r /work/hotspot-editor /home/fresh/hotspot-editor && chown -R fresh /home/fresh'
set +e
in_root su fresh -s /bin/bash -c 'cd ~/hotspot-editor && scripts/run-editor.sh' >"$root.user.log" 2>&1
status=$?
set -e
cat "$root.user.log"
[ $status -eq 3 ] || { echo "FAIL: a user without sudo got status $status, not 3"; exit 1; }
grep -q "apt-get install" "$root.user.log" || { echo "FAIL: no install command named"; exit 1; }

step "scripts/run-editor.sh"
timed "scripts/run-editor.sh (set-up, build, start)" \
  in_root /bin/bash -c 'cd /work/hotspot-editor &&
    QT_QPA_PLATFORM=offscreen HSE_QUIT_WHEN_SHOWN=1 scripts/run-editor.sh' </dev/null

step "scripts/run-tests.sh"
timed "scripts/run-tests.sh (build, test twice)" \
  in_root /bin/bash -c 'cd /work/hotspot-editor && CI=true scripts/run-tests.sh' </dev/null

step "Times"
printf '%s\n' "${times[@]}"
echo "fresh machine: all steps passed"

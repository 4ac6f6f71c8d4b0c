#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test, when any is missing:
# as root directly, otherwise through sudo. Without sudo it names the packages and the command
# to install them, and exits with status 3.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libgraphicsmagick1-dev fonts-urw-base35
  libjpeg62-turbo-dev libbenchmark-dev zlib1g-dev
  nlohmann-json3-dev libxml2-dev scdoc bash-completion
  libopencv-imgproc-dev
  xvfb xauth openbox libxcb1-dev
  desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev lintian file
  python3-dev pybind11-dev python3-pytest python3-numpy python3-setuptools python3-pip python3-venv
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      # Exit status 3: packages are missing and this user cannot install them.
      echo "Missing Debian packages; install them as root, then run this again:" >&2
      echo "  su -c 'apt-get install ${missing[*]}'" >&2
      exit 3
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

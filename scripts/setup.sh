#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libgraphicsmagick1-dev fonts-urw-base35
  libjpeg62-turbo-dev libbenchmark-dev zlib1g-dev
  nlohmann-json3-dev rapidjson-dev libmodest-dev scdoc
  xvfb xauth openbox
  desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev lintian file
  python3-dev pybind11-dev python3-pytest python3-numpy python3-setuptools python3-pip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

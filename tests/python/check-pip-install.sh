#!/usr/bin/env bash
# pip installs the module from a copy of the checkout, offline, into a fresh virtual
# environment (which sees the system's packages: setuptools, pytest, NumPy), and the installed
# module then passes the module's tests from outside the checkout.
#   check-pip-install.sh SOURCE_DIR PYTHON REFERENCE FIXTURES
set -euo pipefail
source="$1"
python="$2"
export HSP_REFERENCE="$3" HSE_FIXTURES_DIR="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tar -C "$source" --exclude='./build*' --exclude=./.git --exclude='./*.egg-info' -cf - . |
  (mkdir "$work/src" && tar -C "$work/src" -xf -)
"$python" -m venv --system-site-packages "$work/venv"
PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 "$work/venv/bin/python" -m pip install \
  --no-build-isolation --no-deps "$work/src" >"$work/pip.log" 2>&1 ||
  { cat "$work/pip.log" >&2; fail "pip install"; }
cd "$work"
installed="$("$work/venv/bin/python" -c 'import hsp; print(hsp.__file__)')"
case "$installed" in
  "$work"/venv/*) ;;
  *) fail "hsp was imported from $installed, not from the environment" ;;
esac
cp -r "$source/tests/python" "$work/tests"
"$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$work/tests" || fail "the installed module's tests"
echo "pip installed $installed"

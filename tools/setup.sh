#!/bin/sh
# Installs the Debian packages that guikit needs and that are missing, asking
# apt for exactly those; when all are there it asks for nothing.
#
# Usage: tools/setup.sh [programs|tests]
#   programs  what builds the library and the programs, with the window driver
#   tests     that, and what builds and runs every test (the default)
#
# As root it calls apt-get itself; otherwise through sudo.
set -eu

mode=${1:-tests}
programs="cmake make g++ pkg-config libpng-dev libsdl2-dev"
case $mode in
  programs) wanted=$programs ;;
  tests) wanted="$programs libgtest-dev libbenchmark-dev xvfb xdotool python3" ;;
  *)
    echo "setup.sh: unknown mode \"$mode\"; use programs or tests" >&2
    exit 2
    ;;
esac

missing=
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null || true)
  case $status in
    *"install ok installed") ;;
    *) missing="$missing $package" ;;
  esac
done
missing=${missing# }

if [ -z "$missing" ]; then
  echo "setup.sh: all $mode packages are installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=
elif command -v sudo > /dev/null 2>&1; then
  as_root=sudo
else
  echo "setup.sh: missing packages: $missing" >&2
  echo "setup.sh: not root and no sudo; as root run: apt-get install $missing" >&2
  exit 1
fi

echo "setup.sh: installing $missing"
# shellcheck disable=SC2086 # the package list is meant to split into words
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing

#!/bin/sh
# Installs the Debian packages that guikit needs and that are missing, asking
# apt for exactly those; when all are there it asks for nothing.
#
# Usage: tools/setup.sh [programs|tests|web]
#   programs  what builds the library and the programs, with the window driver
#   tests     that, and what builds and runs every test (the default)
#   web       what builds the web page (emscripten, and the host's compiler
#             for the font compiler) and runs its browser tests
#
# As root it calls apt-get itself; otherwise through sudo. When another apt
# holds the package lock, it waits for it (GUIKIT_APT_LOCK_WAIT seconds,
# 300 by default), saying so once.
set -eu

mode=${1:-tests}
programs="cmake make g++ pkg-config libpng-dev libsdl2-dev"
case $mode in
  programs) wanted=$programs ;;
  # libxdamage1 lets the window's smoke test count the frames presented;
  # xclip reads and writes the X clipboard for the copy and paste test.
  tests) wanted="$programs libgtest-dev libbenchmark-dev xvfb xdotool xclip python3 libxdamage1" ;;
  web) wanted="cmake make g++ emscripten nodejs npm chromium python3" ;;
  *)
    echo "setup.sh: unknown mode \"$mode\"; use programs, tests or web" >&2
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

lock_wait=${GUIKIT_APT_LOCK_WAIT:-300}
case $lock_wait in
  '' | *[!0-9]*)
    echo "setup.sh: GUIKIT_APT_LOCK_WAIT is \"$lock_wait\"; expected a number of seconds" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs apt-get with these arguments. While another apt holds a lock it
# needs, apt-get waits (install: apt's own DPkg::Lock::Timeout) or fails at
# once (update); then it is run again, until lock_wait seconds have passed.
# Either way the wait is told once, not at every try.
apt() {
  started=$(date +%s)
  while :; do
    rm -f "$work/locked"
    # shellcheck disable=SC2086 # as_root is empty or one word
    { $as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o "DPkg::Lock::Timeout=$lock_wait" "$@" 2>&1 && : > "$work/ok"; } |
      while IFS= read -r line; do
        case $line in
          *"Could not get lock"* | *"Unable to lock"*)
            : > "$work/locked"
            if [ ! -e "$work/told" ]; then
              echo "setup.sh: another apt is running and holds the package lock; waiting up to $lock_wait s for it"
              : > "$work/told"
            fi
            ;;
          *) printf '%s\n' "$line" ;;
        esac
      done
    if [ -e "$work/ok" ]; then
      rm -f "$work/ok"
      return 0
    fi
    if [ ! -e "$work/locked" ] || [ $(($(date +%s) - started)) -ge "$lock_wait" ]; then
      [ -e "$work/locked" ] && echo "setup.sh: apt was still busy after $lock_wait s; try again later" >&2
      return 100
    fi
    sleep 2
  done
}

echo "setup.sh: installing $missing"
apt update -q
# shellcheck disable=SC2086 # the package list is meant to split into words
apt install -y -q $missing

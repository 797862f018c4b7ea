#!/usr/bin/env bash
# The README's commands on a fresh Debian 12, as a new user meets them: a
# minbase bookworm chroot with only git added, into which this checkout is
# cloned. There the README's first command builds and starts windemo in a
# window on the host's Xvfb (the step closes it by its close box), then the
# test command runs exactly as the README writes it. Last, the Debian
# packages: lintian finds no error in them, and installed, used to build
# the example program of examples/ as the README says, and removed with
# --purge, they leave no file behind.
#
# It needs root, debootstrap and the Debian mirror; without them it says why
# and passes. The chroot's tarball and the packages apt downloads into it are
# kept in GUIKIT_CI_CACHE (/var/cache/guikit-ci), outside the checkout, so a
# second run downloads almost nothing.
set -euo pipefail
source .ci/lib.sh

skip() {
  echo "fresh Debian: skipped: $*"
  exit 0
}

[[ $(id -u) == 0 ]] || skip "it needs root to build a chroot"
ci_need debootstrap xvfb xdotool lintian > /dev/null 2>&1 || skip "debootstrap, xvfb, xdotool or lintian cannot be installed"

cache=${GUIKIT_CI_CACHE:-/var/cache/guikit-ci}
mirror=${GUIKIT_CI_MIRROR:-http://deb.debian.org/debian}
tarball=$cache/bookworm-minbase-git.tar.gz
mkdir -p "$cache/archives/partial"

root=$(mktemp -d /var/tmp/guikit-fresh.XXXXXX)
logs=$(mktemp -d)  # outside the chroot, which is not to see them
xvfb_pid=
inside_pid=
cleanup() {
  [[ -n $inside_pid ]] && kill "$inside_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  for mount in tmp/.X11-unix var/cache/apt/archives dev sys proc; do
    mountpoint -q "$root/$mount" 2> /dev/null && umount -R "$root/$mount"
  done
  rm -rf --one-file-system "$root" "$logs"
}
trap cleanup EXIT
started=$(date +%s)
took() { echo "fresh Debian: $1 after $(($(date +%s) - started)) s"; }

if [[ -s $tarball ]]; then
  tar -C "$root" -xzf "$tarball"
  took "the cached chroot unpacked"
else
  if ! debootstrap --variant=minbase --include=git bookworm "$root" "$mirror" > "$cache/debootstrap.log" 2>&1; then
    tail -n 5 "$cache/debootstrap.log"
    skip "debootstrap could not build a chroot from $mirror (its log: $cache/debootstrap.log)"
  fi
  tar -C "$root" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
  took "debootstrap built the chroot"
fi

mount -t proc proc "$root/proc" || skip "cannot mount /proc in the chroot"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The checkout as a user clones it.
git clone -q "$PWD" "$root/root/guikit"

# Runs a command in the chroot as root in the clone, with a clean
# environment, as a login there has it.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ${DISPLAY:+DISPLAY=$DISPLAY} \
    bash -c "cd /root/guikit && $1"
}

# The README's commands, as written there.
readme_command() {
  awk -v mark="$1" '$0 ~ mark { marked = 1; next }
                    marked && /^```sh$/ { inside = 1; next }
                    inside && /^```$/ { exit }
                    inside { print }' README.md
}
first=$(readme_command '^## Build and start a demo')
tests=$(readme_command '^<!-- .ci/run runs the command')
[[ -n $first && -n $tests ]] || { echo "README.md lost its demo or its test command" >&2; exit 1; }

# A display for the demo: Xvfb on the host; its socket reaches the chroot.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$logs/display" > /dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $logs/display ]] && break; sleep 0.1; done
[[ -s $logs/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(< "$logs/display")"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

echo "== fresh Debian: $first"
inside "$first" > "$logs/first.log" 2>&1 &
inside_pid=$!
wid=
for _ in $(seq 1800); do
  wid=$(xdotool search --name '^windemo$' 2> /dev/null | head -n 1 || true)
  [[ -n $wid ]] && break
  kill -0 "$inside_pid" 2> /dev/null || break
  sleep 1
done
if [[ -z $wid ]]; then
  tail -n 30 "$logs/first.log"
  echo "fresh Debian: the first command opened no windemo window" >&2
  exit 1
fi
took "windemo's window is open"
sleep 1
# windemo's own close box, at (142,13)-(158,28) of its picture, ends it.
xdotool mousemove --window "$wid" 150 20 click 1
status=0
wait "$inside_pid" || status=$?
inside_pid=
if ((status != 0)); then
  tail -n 30 "$logs/first.log"
  echo "fresh Debian: the first command ended with $status" >&2
  exit 1
fi
umount "$root/tmp/.X11-unix"
unset DISPLAY
kill "$xvfb_pid" && wait "$xvfb_pid" 2> /dev/null || true
xvfb_pid=
took "the first command passed"

echo "== fresh Debian: $tests"
if ! inside "$tests" > "$logs/tests.log" 2>&1; then
  grep -E "tests passed|Failed|FAIL|Error" "$logs/tests.log" | tail -n 40
  echo "fresh Debian: the test command failed" >&2
  exit 1
fi
grep -E "tests passed" "$logs/tests.log"
took "the test command passed"

echo "== fresh Debian: the packages"
inside "cd build && cpack -G DEB > /dev/null"
debs=("$root"/root/guikit/build/guikit*.deb)
ls -l "${debs[@]}"
# lintian's errors fail; its warnings are shown.
if lintian --fail-on error "${debs[@]}"; then echo "lintian: no error"; else exit 1; fi
# What is on the system, leaving out apt's and dpkg's own records.
files() {
  inside "find / -xdev \\( -path /proc -o -path /sys -o -path /dev -o -path /root -o -path /tmp \
            -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \\) \
            -prune -o -print | sort"
}
files > "$logs/before.txt"
inside "apt-get install -y -q ./build/guikit*.deb > /dev/null"
# The README's commands for a program of one's own, as written there.
examples=$(readme_command '^## Write your own program')
[[ -n $examples ]] || { echo "README.md lost its example commands" >&2; exit 1; }
inside "set -e; $examples" > "$logs/examples.log" 2>&1 || { tail -n 30 "$logs/examples.log"; exit 1; }
inside "python3 examples/check_notes.py notes.png"
inside "apt-get remove --purge -y -q guikit guikit-dev > /dev/null"
files > "$logs/after.txt"
if ! diff "$logs/before.txt" "$logs/after.txt"; then
  echo "fresh Debian: installing and purging the packages changed the files above" >&2
  exit 1
fi
echo "installed, used and purged: no file left behind"
took "done"

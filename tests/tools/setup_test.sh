#!/usr/bin/env bash
# tools/setup.sh against a fake package database: apt-get, sudo, dpkg-query
# and id are stubs on an otherwise empty PATH, so the test never installs
# anything and sees every command the script runs.
#
# Usage: setup_test.sh SETUP_SCRIPT CASE
set -u

setup=${1:?usage: setup_test.sh SETUP_SCRIPT CASE}
case_name=${2:?usage: setup_test.sh SETUP_SCRIPT CASE}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/bin
mkdir "$stubs"
for tool in env mktemp rm date sleep; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done
db=$work/installed
log=$work/log
: > "$db"
: > "$log"

cat > "$stubs/dpkg-query" << 'STUB'
#!/bin/sh
for package; do :; done
while read -r line; do
  if [ "$line" = "$package" ]; then printf 'install ok installed'; exit 0; fi
done < "$FAKE_DB"
echo "dpkg-query: no packages found matching $package" >&2
exit 1
STUB
# apt-get notes its command line; "install" adds the packages named. With
# FAKE_BUSY=N, another apt holds the lock for the first N tries of each
# command: update fails at once, install waits as apt's lock timeout has it.
cat > "$stubs/apt-get" << 'STUB'
#!/bin/sh
echo "apt-get $*" >> "$FAKE_LOG"
command=
for word; do
  case $word in update | install) command=$word ;; esac
done
tries=$FAKE_LOG.$command
echo x >> "$tries"
count=0
while read -r _; do count=$((count + 1)); done < "$tries"
if [ "$count" -le "${FAKE_BUSY:-0}" ]; then
  if [ "$command" = update ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42 (apt-get)"
    echo "E: Unable to lock directory /var/lib/apt/lists/"
    exit 100
  fi
  for _ in 1 2 3; do
    echo "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (apt-get)..."
  done
fi
if [ "$command" = install ]; then
  skip=
  for word; do
    if [ -n "$skip" ]; then skip=; continue; fi
    case $word in -o) skip=1 ;; install | -*) ;; *) echo "$word" >> "$FAKE_DB" ;; esac
  done
fi
STUB
cat > "$stubs/sudo" << 'STUB'
#!/bin/sh
echo "sudo as user $FAKE_UID" >> "$FAKE_LOG"
FAKE_UID=0 exec "$@"
STUB
cat > "$stubs/id" << 'STUB'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
STUB
chmod +x "$stubs"/*

programs_packages="cmake make g++ pkg-config libpng-dev libsdl2-dev"
test_packages="libgtest-dev libbenchmark-dev xvfb xdotool xclip python3 libxdamage1"
web_packages="cmake make g++ emscripten nodejs npm chromium python3"

# Fills the fake database with the packages given.
installed() { printf '%s\n' "$@" > "$db"; }
# Runs the setup script as the user with that id; sets out and code.
run_setup() {
  local uid=$1
  shift
  out=$(PATH=$stubs FAKE_DB=$db FAKE_LOG=$log FAKE_UID=$uid GUIKIT_APT_LOCK_WAIT=${lock_wait:-300} \
    FAKE_BUSY=${busy:-0} /bin/sh "$setup" "$@" 2>&1)
  code=$?
}
failures=0
expect() {  # expect DESCRIPTION ACTUAL WANTED
  if [[ $2 != "$3" ]]; then
    echo "FAIL: $1"
    echo "  got:    $(printf '%q' "$2")"
    echo "  wanted: $(printf '%q' "$3")"
    failures=$((failures + 1))
  fi
}
no_commands() { expect "$1: the commands run" "$(cat "$log")" ""; }
apt_get="apt-get -o DPkg::Lock::Timeout=300"

# shellcheck disable=SC2086 # package lists split into words
case $case_name in
  asks-for-nothing-when-all-is-installed)
    installed $programs_packages $test_packages
    run_setup 0 tests
    expect "exit code with everything installed" "$code" 0
    no_commands "everything installed"
    expect "message" "$out" "setup.sh: all tests packages are installed"
    run_setup 1000 programs
    expect "exit code as a user" "$code" 0
    no_commands "everything installed, as a user"
    ;;
  the-programs-mode-ignores-missing-test-packages)
    installed $programs_packages
    run_setup 1000 programs
    expect "exit code" "$code" 0
    no_commands "program packages installed, test packages missing"
    ;;
  root-installs-exactly-the-missing-packages-once)
    installed cmake make g++ pkg-config libpng-dev libsdl2-dev libbenchmark-dev xvfb python3
    run_setup 0 tests
    expect "exit code of the first run" "$code" 0
    expect "commands of the first run" "$(cat "$log")" \
      "$apt_get update -q
$apt_get install -y -q libgtest-dev xdotool xclip libxdamage1"
    : > "$log"
    run_setup 0 tests
    expect "exit code of the second run" "$code" 0
    no_commands "the second run"
    ;;
  a-user-installs-through-sudo)
    installed make g++ pkg-config libpng-dev
    run_setup 1000 programs
    expect "exit code" "$code" 0
    expect "commands" "$(cat "$log")" \
      "sudo as user 1000
$apt_get update -q
sudo as user 1000
$apt_get install -y -q cmake libsdl2-dev"
    ;;
  a-user-without-sudo-is-told-what-to-install)
    rm "$stubs/sudo"
    installed cmake make g++ pkg-config libsdl2-dev
    run_setup 1000 programs
    expect "exit code" "$code" 1
    no_commands "no sudo"
    expect "message" "$out" \
      "setup.sh: missing packages: libpng-dev
setup.sh: not root and no sudo; as root run: apt-get install libpng-dev"
    ;;
  an-unknown-mode-is-refused)
    run_setup 0 everything
    expect "exit code" "$code" 2
    no_commands "an unknown mode"
    expect "message" "$out" 'setup.sh: unknown mode "everything"; use programs, tests or web'
    ;;
  the-web-mode-installs-what-builds-and-tests-the-page)
    installed cmake make g++ python3
    run_setup 0 web
    expect "exit code" "$code" 0
    expect "commands" "$(cat "$log")" \
      "$apt_get update -q
$apt_get install -y -q emscripten nodejs npm chromium"
    ;;
  a-busy-apt-is-waited-for-and-told-once)
    installed $programs_packages
    busy=2 run_setup 0 tests
    expect "exit code" "$code" 0
    expect "commands" "$(cat "$log")" \
      "$apt_get update -q
$apt_get update -q
$apt_get update -q
$apt_get install -y -q $test_packages"
    expect "told once" "$(grep -c waiting <<< "$out")" 1
    expect "the message" "$(grep waiting <<< "$out")" \
      "setup.sh: another apt is running and holds the package lock; waiting up to 300 s for it"
    expect "apt's own lock lines are not shown" "$(grep -c "Could not get lock" <<< "$out")" 0
    ;;
  an-apt-busy-for-too-long-ends-with-its-code)
    installed $programs_packages
    busy=100 lock_wait=3 run_setup 0 tests
    expect "exit code" "$code" 100
    expect "the last message" "$(tail -n 1 <<< "$out")" \
      "setup.sh: apt was still busy after 3 s; try again later"
    expect "nothing was installed" "$(grep -c install "$log")" 0
    ;;
  *)
    echo "FAIL: unknown case $case_name"
    exit 1
    ;;
esac

if ((failures > 0)); then
  echo "$failures check(s) failed; output of the last run:"
  echo "$out"
  exit 1
fi
echo "ok: $case_name"

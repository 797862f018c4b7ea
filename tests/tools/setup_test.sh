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
ln -s "$(command -v env)" "$stubs/env"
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
cat > "$stubs/apt-get" << 'STUB'
#!/bin/sh
echo "apt-get $*" >> "$FAKE_LOG"
if [ "$1" = install ]; then
  for word; do
    case $word in install | -*) ;; *) echo "$word" >> "$FAKE_DB" ;; esac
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
test_packages="libgtest-dev libbenchmark-dev xvfb xdotool python3"

# Fills the fake database with the packages given.
installed() { printf '%s\n' "$@" > "$db"; }
# Runs the setup script as the user with that id; sets out and code.
run_setup() {
  local uid=$1
  shift
  out=$(PATH=$stubs FAKE_DB=$db FAKE_LOG=$log FAKE_UID=$uid /bin/sh "$setup" "$@" 2>&1)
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
      "apt-get update -q
apt-get install -y -q libgtest-dev xdotool"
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
apt-get update -q
sudo as user 1000
apt-get install -y -q cmake libsdl2-dev"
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
    expect "message" "$out" 'setup.sh: unknown mode "everything"; use programs or tests'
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

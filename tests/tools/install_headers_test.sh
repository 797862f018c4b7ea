#!/usr/bin/env bash
# The installed headers are the public interface: installed into a scratch
# prefix, the drivers' folder holds only the settings and the headless
# driver, every installed header compiles on its own against the install
# tree, and below C++20 the headers stop with a clear message.
#
# Usage: install_headers_test.sh BUILD_DIR CXX
set -u
build=${1:?usage: install_headers_test.sh BUILD_DIR CXX}
cxx=${2:?usage: install_headers_test.sh BUILD_DIR CXX}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" --component dev > "$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
include=$work/prefix/include
drivers=$(cd "$include/guikit/drivers" && ls | tr '\n' ' ')
[[ "$drivers" == "headless_driver.h settings.h " ]] || fail "the drivers' installed headers: $drivers"
for folder in core controls machine session; do
  [[ -n "$(ls "$include/guikit/$folder"/*.h 2> /dev/null)" ]] || fail "no headers in guikit/$folder"
done

# Each header alone, with nothing but the install tree on the include path.
find "$include" -name '*.h' | sort > "$work/headers"
[[ $(wc -l < "$work/headers") -gt 40 ]] || fail "too few headers: $(wc -l < "$work/headers")"
while read -r header; do
  printf '#include "%s"\n' "${header#"$include"/}" > "$work/one.cpp"
  "$cxx" -std=c++20 -fsyntax-only -I "$include" "$work/one.cpp" > "$work/out" 2>&1 ||
    fail "${header#"$include"/} does not compile on its own: $(cat "$work/out")"
done < "$work/headers"

# Below C++20: the message, first of all.
for header in guikit/controls/button.h guikit/core/program.h guikit/machine/machine.h; do
  printf '#include "%s"\n' "$header" > "$work/old.cpp"
  "$cxx" -std=c++17 -fsyntax-only -I "$include" "$work/old.cpp" > "$work/out" 2>&1 &&
    fail "$header compiled as C++17"
  grep -m1 "error" "$work/out" | grep -q "guikit needs C++20: compile with -std=c++20 or later" ||
    fail "$header as C++17, the first error: $(grep -m1 error "$work/out")"
done
echo "PASS: the install tree holds the public headers only, each compiles alone, and C++17 is told C++20 is needed"

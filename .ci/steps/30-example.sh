#!/usr/bin/env bash
# The example programs of examples/ (notes and todo), outside the main
# build, built against an installed guikit in three ways and each run
# headless on its script: with
# find_package on the install tree, with pkg-config, and with find_package
# after apt-get installed the Debian package. Also embedded with
# add_subdirectory, where only the library is built. The guide's programs are
# built and replayed too.
set -euo pipefail
source .ci/lib.sh
ci_need g++ cmake make pkg-config libpng-dev libsdl2-dev python3
jobs=$(nproc)
here=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- the install tree"
cmake -S . -B build-example -DCMAKE_BUILD_TYPE=Release -DGUIKIT_TESTS=OFF
cmake --build build-example -j"$jobs"
cmake --install build-example --prefix "$work/prefix"
cmake -S examples -B "$work/by-cmake" -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/by-cmake" -j"$jobs"
examples/run_notes.sh "$work/by-cmake/notes"
examples/run_todo.sh "$work/by-cmake/todo"

echo "-- the guide's programs, replayed"
tools/make_guide_pictures.sh build-example
if git rev-parse --git-dir > /dev/null 2>&1 && ! git diff --quiet -- docs/pictures/guide; then
  echo "note: the guide's pictures differ from the committed ones; run tools/make_guide_pictures.sh"
  git checkout -- docs/pictures/guide
fi

echo "-- pkg-config"
# The libraries' folder is the multiarch one on Debian (lib/x86_64-linux-gnu).
PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name guikit.pc)")
export PKG_CONFIG_PATH
pkg-config --exists --print-errors guikit
for example in notes todo; do
  # shellcheck disable=SC2046 # the flags are meant to split into words
  g++ -std=c++20 -o "$work/$example-pc" "examples/$example.cpp" $(pkg-config --cflags --libs guikit)
  "examples/run_$example.sh" "$work/$example-pc"
  # shellcheck disable=SC2046
  g++ -std=c++20 -o "$work/$example-pc-static" "examples/$example.cpp" $(pkg-config --cflags --libs --static guikit)
  "examples/run_$example.sh" "$work/$example-pc-static"
done
unset PKG_CONFIG_PATH

echo "-- embedded with add_subdirectory"
mkdir "$work/embed"
cat > "$work/embed/CMakeLists.txt" << EMBED
cmake_minimum_required(VERSION 3.21)
project(embedding LANGUAGES CXX)
add_subdirectory("$here" guikit)
add_executable(notes "$here/examples/notes.cpp")
target_link_libraries(notes PRIVATE guikit::guikit)
add_executable(todo "$here/examples/todo.cpp")
target_link_libraries(todo PRIVATE guikit::guikit)
EMBED
cmake -S "$work/embed" -B "$work/embed/build" -DCMAKE_BUILD_TYPE=Release
for target in windemo machine_tests; do
  if cmake --build "$work/embed/build" --target help | grep -qw "$target"; then
    echo "an embedded guikit builds $target" >&2
    exit 1
  fi
done
cmake --build "$work/embed/build" -j"$jobs"
examples/run_notes.sh "$work/embed/build/notes"
examples/run_todo.sh "$work/embed/build/todo"

echo "-- the Debian packages"
(cd build-example && cpack -G DEB)
debs=(build-example/guikit*.deb)
for deb in "${debs[@]}"; do dpkg-deb --info "$deb"; done
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "${debs[@]/#/./}"
trap 'apt-get remove --purge -y -q guikit guikit-dev > /dev/null; rm -rf "$work"' EXIT
cmake -S examples -B "$work/by-deb"
cmake --build "$work/by-deb" -j"$jobs"
examples/run_notes.sh "$work/by-deb/notes"
examples/run_todo.sh "$work/by-deb/todo"
# The installed programs run: windemo ends on Escape.
printf 'key Esc\n' > "$work/escape.script"
GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$work/escape.script" /usr/bin/windemo > /dev/null

#!/usr/bin/env bash
# guikit::Cp437 refuses at compile time what code page 437 cannot hold: each
# refused literal stops the compilation with the reason named, and an
# accepted one compiles.
#
# Usage: text_compile_test.sh CXX SOURCE_ROOT
set -u
cxx=${1:?usage: text_compile_test.sh CXX SOURCE_ROOT}
root=${2:?usage: text_compile_test.sh CXX SOURCE_ROOT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# compile LITERAL: compiles a program whose one text is LITERAL; its
# compiler messages land in $work/out.
compile() {
  printf '#include "guikit/core/text.h"\nconstexpr guikit::String kText = guikit::Cp437(%s);\nint main() { return kText.Length(); }\n' \
    "$1" > "$work/case.cpp"
  "$cxx" -std=c++20 -fsyntax-only -I "$root" "$work/case.cpp" > "$work/out" 2>&1
}

compile 'u8"Añadir"' || fail "an accepted text does not compile: $(cat "$work/out")"

long=$(printf 'a%.0s' $(seq 256))
# literal | the reason the compiler must name
while IFS='|' read -r literal reason; do
  if compile "$literal"; then fail "$literal compiled"; fi
  grep -q "$reason" "$work/out" || fail "$literal: no $reason in: $(cat "$work/out")"
done << CASES
u8"5 €"|CharacterOutsideCodePage437
u8"日本"|CharacterOutsideCodePage437
u8"Árbol"|CharacterOutsideCodePage437
"A\xA4o"|TextIsNotUtf8
u8"$long"|TextLongerThan255Characters
CASES
echo "PASS: Cp437 stops the compilation for a character outside code page 437, bytes that are not UTF-8 and a text over 255"

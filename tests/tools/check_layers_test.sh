#!/usr/bin/env bash
# tools/check_layers.sh on this checkout and on small trees that each plant
# one include: the rule's verdict and the line it names.
#
# Usage: check_layers_test.sh CHECK_SCRIPT SOURCE_ROOT
set -u

check=${1:?usage: check_layers_test.sh CHECK_SCRIPT SOURCE_ROOT}
source_root=${2:?usage: check_layers_test.sh CHECK_SCRIPT SOURCE_ROOT}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The checkout itself keeps the rule.
if ! out=$(sh "$check" "$source_root" 2>&1); then
  fail "the checkout breaks the rule: $out"
fi

# A tree with one file in the folder "from" that includes a header of "to";
# whether the check must refuse it.
plant() {
  local from=$1 to=$2 expected=$3
  local tree=$work/$from-$to
  mkdir -p "$tree/guikit/machine" "$tree/guikit/session" "$tree/guikit/drivers" \
           "$tree/guikit/core" "$tree/guikit/controls"
  printf '// a file\n#include <vector>\n\n#include "guikit/%s/some.h"\n' "$to" > "$tree/guikit/$from/file.cpp"
  local out status
  out=$(sh "$check" "$tree" 2>&1)
  status=$?
  if [ "$expected" = refused ]; then
    [ $status -eq 1 ] || fail "$from including $to: exit $status, not 1"
    case $out in
      *"guikit/$from/file.cpp:4:"*"guikit/$from/ may not include guikit/$to/"*) ;;
      *) fail "$from including $to: the message does not name the line: $out" ;;
    esac
  else
    [ $status -eq 0 ] || fail "$from including $to: refused ($out)"
  fi
}

plant machine machine allowed
plant machine session refused
plant machine drivers refused
plant machine core refused
plant session machine allowed
plant session drivers refused
plant session core refused
plant drivers session allowed
plant drivers machine allowed
plant drivers controls refused
plant core drivers allowed
plant core controls refused
plant controls core allowed
plant controls machine allowed
plant controls drivers refused

# An include in a subfolder counts for its folder.
tree=$work/nested
mkdir -p "$tree/guikit/machine/deep"
echo '#include "guikit/drivers/x.h"' > "$tree/guikit/machine/deep/a.h"
sh "$check" "$tree" > /dev/null 2>&1 && fail "an include in a subfolder of machine/ went unseen"

# A folder the rule does not know is refused rather than left unchecked.
tree=$work/unknown
mkdir -p "$tree/guikit/platform"
echo '#include "guikit/drivers/x.h"' > "$tree/guikit/platform/a.h"
out=$(sh "$check" "$tree" 2>&1) && fail "an unknown folder passed"
case $out in *"guikit/platform/ is a folder the rule does not know"*) ;; *) fail "unknown folder: $out" ;; esac

[ $failures -eq 0 ] && echo "all cases pass"
exit $((failures > 0))

#!/bin/sh
# Checks that each folder of guikit/ includes only itself and the folders
# beneath it:
#   machine   the emulated machine: nothing else
#   session   scripts, recordings, pictures: the machine
#   drivers   the hosts: the machine and the session files
#   core      the toolkit's views, windows and events: all of the above
#   controls  the controls: the core and the machine
# Prints every include that breaks the rule and exits 1 when there is one.
#
# Usage: tools/check_layers.sh [source root]   (default: this checkout)
set -eu

root=${1:-$(dirname "$0")/..}

allowed() {
  case $1 in
    machine) echo "machine" ;;
    session) echo "machine session" ;;
    drivers) echo "machine session drivers" ;;
    core) echo "machine session drivers core" ;;
    controls) echo "machine core controls" ;;
    *) return 1 ;;
  esac
}

broken=0
for dir in "$root"/guikit/*/; do
  layer=$(basename "$dir")
  if ! may=$(allowed "$layer"); then
    echo "check_layers: guikit/$layer/ is a folder the rule does not know; add it to tools/check_layers.sh" >&2
    broken=1
    continue
  fi
  found=$(grep -rnE --include='*.h' --include='*.cpp' \
            '^[[:space:]]*#[[:space:]]*include[[:space:]]*"guikit/[^/"]+/' "$dir" || true)
  [ -n "$found" ] || continue
  bad=$(printf '%s\n' "$found" | while IFS= read -r hit; do
    used=$(printf '%s\n' "$hit" | sed 's|.*"guikit/\([^/"]*\)/.*|\1|')
    case " $may " in
      *" $used "*) ;;
      *) printf '%s: guikit/%s/ may not include guikit/%s/ (only: %s)\n' \
           "guikit/${hit#"$dir"}" "$layer" "$used" "$may" ;;
    esac
  done)
  if [ -n "$bad" ]; then
    printf '%s\n' "$bad" | sed "s|^guikit/|guikit/$layer/|" >&2
    broken=1
  fi
done
if [ $broken -eq 0 ]; then
  echo "check_layers: every folder includes only itself and what lies beneath it"
fi
exit $broken

#!/usr/bin/env bash
# Makes the README's pictures by replaying docs/pictures/<program>.script
# headlessly. Usage: tools/make_pictures.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/../docs/pictures"
for script in *.script; do
  program=${script%.script}
  GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$script" "$build/bin/$program" >/dev/null
  echo "made ${program}.png"
done

#!/usr/bin/env bash
# Each folder of the library includes only itself and what lies beneath it:
# the machine no driver or session header, the session files no driver.
set -euo pipefail
sh tools/check_layers.sh

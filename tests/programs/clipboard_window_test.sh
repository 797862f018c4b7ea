#!/usr/bin/env bash
# Copy and paste through the X clipboard, with controls in its window on a
# virtual X display:
# - UTF-8 text put on the clipboard by xclip ("Mañana €") and pasted with
#   Ctrl+V into the input line shows as code page 437 text, the character
#   that code page lacks as '?': the screen, shot with Ctrl+Alt+S, is the
#   one a headless run gets by typing "Mañana ?" there, but for the clock,
#   which in the window runs on real time;
# - the recording writes the text the paste took, and replays to the same
#   shot bit for bit;
# - Ctrl+C then copies the line's text, and xclip reads it back as UTF-8.
#
# Usage: clipboard_window_test.sh BIN_DIR
# With CLIPBOARD_TEST_KEEP set, the session's files are kept to look at.
set -u

bin=${1:?usage: clipboard_window_test.sh BIN_DIR}
[[ -x $bin/controls && -x $bin/guikit-replay ]] || { echo "FAIL: no controls or guikit-replay in $bin"; exit 1; }
bin=$(cd "$bin" && pwd)
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)  # indexed_png.py, xvfb_display.sh
source "$tools/xvfb_display.sh"
for tool in Xvfb xdotool xclip python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
run_pid=
xclip_pid=
cleanup() {
  [[ -n $run_pid ]] && kill "$run_pid" 2> /dev/null && wait "$run_pid" 2> /dev/null
  [[ -n $xclip_pid ]] && kill "$xclip_pid" 2> /dev/null && wait "$xclip_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  if [[ -n ${CLIPBOARD_TEST_KEEP:-} ]]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f $work/controls.script ]] && { echo "--- the recording:"; cat "$work/controls.script"; }
  [[ -s $work/run.out ]] && { echo "--- its output:"; cat "$work/run.out"; }
  exit 1
}

start_xvfb "$work" || fail "Xvfb did not start"

# xclip holds the clipboard in the foreground until someone else takes it.
printf '%s' 'Mañana €' | xclip -selection clipboard -in -quiet > "$work/xclip.log" 2>&1 &
xclip_pid=$!
for _ in $(seq 50); do
  [[ $(xclip -selection clipboard -out 2> /dev/null) == 'Mañana €' ]] && break
  sleep 0.1
done
[[ $(xclip -selection clipboard -out 2> /dev/null) == 'Mañana €' ]] ||
  fail "xclip did not put the text on the clipboard"

# The display libraries SDL loads keep a few blocks until exit; leak checks
# belong to the headless runs.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  GUIKIT_DRIVER=sdl GUIKIT_SCALE=1 GUIKIT_RECORD="$work/controls.script" \
  "$bin/controls" > "$work/run.out" 2>&1 &
run_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^controls$' 2> /dev/null | head -n 1)
[[ -n $wid ]] || fail "the window did not appear"
sleep 0.5

# The input line lies at (174,213)-(324,235) of the screen; it starts
# holding one space, so End puts the cursor after it.
xdotool mousemove --window "$wid" 250 224 click 1
sleep 0.3
xdotool key End
sleep 0.3
xdotool key ctrl+v
sleep 0.5
xdotool key ctrl+alt+s
sleep 0.5
xdotool key ctrl+c
sleep 0.5
copied=$(xclip -selection clipboard -out 2> /dev/null)
[[ $copied == ' Mañana ?' ]] || fail "after Ctrl+C the clipboard holds \"$copied\", not \" Mañana ?\""
# The program took the clipboard over, so xclip let it go.
for _ in $(seq 20); do
  kill -0 "$xclip_pid" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$xclip_pid" 2> /dev/null && fail "xclip still owns the clipboard after Ctrl+C"
wait "$xclip_pid" 2> /dev/null
xclip_pid=

xdotool mousemove --window "$wid" 390 222 click 1  # Aceptar
wait_for_exit "$run_pid" 100 && run_pid=
[[ -n $status ]] || fail "controls did not end after Aceptar"
[[ $status == 0 ]] || fail "controls ended with exit code $status"

recording=$work/controls.script
[[ -s $work/controls-1.png ]] || fail "Ctrl+Alt+S took no shot"
grep -qx 'clipboard Mañana ?' "$recording" || fail "the recording does not hold the text of the paste"

# The same line typed in a headless run: the same screen but for the clock.
cat > "$work/typed.script" << 'EOF'
click 250 224
key End
wait 100
shot before.png
type Mañana ?
wait 100
shot typed.png
EOF
(cd "$work" && GUIKIT_DRIVER=headless GUIKIT_SCRIPT=typed.script "$bin/controls" > typed.out 2>&1)
[[ -s $work/typed.png ]] || fail "the headless run wrote no shot: $(cat "$work/typed.out")"
python3 - "$tools" "$work/controls-1.png" "$work/typed.png" "$work/before.png" << 'EOF' || fail "the pasted text is not the typed one"
import sys

sys.path.insert(0, sys.argv[1])
from indexed_png import IndexedPng

pasted, typed, before = (IndexedPng(path).rows for path in sys.argv[2:5])
# The clock label "Hora: hh:mm:ss", the one part left out.
clock = (30, 212, 160, 234)
differ = [(x, y) for y in range(480) for x in range(640)
          if pasted[y][x] != typed[y][x]
          and not (clock[0] <= x <= clock[2] and clock[1] <= y <= clock[3])]
if differ:
    sys.exit("%d pixels differ, the first at %s" % (len(differ), differ[0]))
# The text shows: the line is not the one before it was typed.
def line(picture):
    return [picture[y][x] for y in range(213, 236) for x in range(174, 325)]
if line(typed) == line(before):
    sys.exit("the typed text does not show in the input line")
EOF

# The recording replays to the same shot, bit for bit.
replay_out=$("$bin/guikit-replay" "$bin/controls" "$recording" "$work/replay" 2>&1) ||
  fail "the replay differs: $replay_out"

echo "PASS: \"Mañana €\" pasted from the X clipboard shows as \"Mañana ?\", replays bit for bit," \
  "and Ctrl+C gives \" Mañana ?\" back"

#!/usr/bin/env bash
# A session recorded in the window replays headlessly to the same screens:
# a program runs in its window on a virtual X display with GUIKIT_RECORD,
# xdotool drives it through clicks, a drag, typing, a held button and shots
# taken with Ctrl+Alt+S, and the program ends itself. Then guikit-replay runs
# the recording headlessly and every shot and the final screen must match
# the pictures the session wrote, bit for bit, with the same exit code; the
# final screen is also the one GUIKIT_FINAL_SHOT saved in the window. A
# headless replay recorded again gives the same file.
#
# Usage: record_session_test.sh BIN_DIR SESSION
# SESSION is a program's name, or windemo_closed: a session that the
# window's closing ends, whose replay runs out of script (exit code 3), or
# agenda_held: the list's down arrow held over entries that look the same,
# with the pointer jittering and a shot taken while it is held. The controls
# session lets its clock tick for seconds of real time around a check box,
# the wheel turned both ways, a radio button and a drag, with shots taken
# while the clock runs.
# With RECORD_TEST_KEEP set, the session's files are kept to look at.
set -u

bin=${1:?usage: record_session_test.sh BIN_DIR SESSION}
session=${2:?usage: record_session_test.sh BIN_DIR SESSION}
program=${session%_closed}
program=${program%_held}
[[ -x $bin/$program && -x $bin/guikit-replay ]] || { echo "FAIL: no $program or guikit-replay in $bin"; exit 1; }
bin=$(cd "$bin" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb_display.sh"
for tool in Xvfb xdotool python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
run_pid=
cleanup() {
  [[ -n $run_pid ]] && kill "$run_pid" 2> /dev/null && wait "$run_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  if [[ -n ${RECORD_TEST_KEEP:-} ]]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Asks a window to close, as a window manager's close button does.
cat > "$work/close.py" << 'EOF'
import ctypes, ctypes.util, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
EOF
fail() {
  echo "FAIL: $program: $*"
  [[ -f $work/$program.script ]] && { echo "--- the recording:"; cat "$work/$program.script"; }
  [[ -f $work/run.out ]] && { echo "--- its output:"; cat "$work/run.out"; }
  exit 1
}

start_xvfb "$work" || fail "Xvfb did not start"

# The display libraries SDL loads keep a few blocks until exit; leak checks
# belong to the headless runs.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  GUIKIT_DRIVER=sdl GUIKIT_SCALE=1 GUIKIT_RECORD="$work/$program.script" \
  GUIKIT_FINAL_SHOT="$work/live-final.png" "$bin/$program" > "$work/run.out" 2>&1 &
run_pid=$!
wid=$(timeout 10 xdotool search --sync --name "^$program\$" 2> /dev/null | head -n 1)
[[ -n $wid ]] || fail "the window did not appear"
sleep 0.5

# What a person does, in window pixels (the scale is 1).
at() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.1; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
typed() { xdotool type --delay 30 "$1"; sleep 0.3; }
key() { xdotool key "$1"; sleep 0.3; }
shot() { xdotool key ctrl+alt+s; sleep 0.3; }
hold() { at "$1" "$2"; xdotool mousedown 1; sleep "$3"; }
let_go() { xdotool mouseup 1; sleep 0.3; }
# A drag by the title bar, in a few steps.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  hold "$x" "$y" 0.2
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$wid" $((x + dx * i / 5)) $((y + dy * i / 5))
    sleep 0.05
  done
  sleep 0.2
  let_go
}

case $session in
  windemo_closed)
    click 400 300
    drag 60 20 100 80
    shot
    python3 "$work/close.py" "$wid"
    ;;
  windemo)
    click 400 300
    hold 60 20 0.2
    at 120 60
    at 200 120
    shot
    let_go
    click 290 120  # the close box, where the drag left it
    ;;
  buttondemo)
    key Tab
    key Tab
    click 192 242  # Aceptar
    shot
    drag 250 160 -50 -60
    shot
    click 250 182  # Cancelar, moved with the window
    ;;
  agenda)
    click 213 67
    typed "Comprar pan"
    click 210 102
    click 213 67
    typed "Llamar a Luis"
    key Return
    click 210 102
    shot
    drag 100 30 50 50
    shot
    click 260 232  # the exit button, moved with the window
    ;;
  agenda_held)
    click 213 67
    typed z
    click 210 102
    for _ in $(seq 14); do
      click 213 67
      typed x
      click 210 102
    done
    hold 127 190 0.4  # the list's down arrow: the bar goes down, then the rows scroll
    at 128 191
    shot
    at 127 190
    sleep 0.3
    let_go
    shot
    click 210 182  # Salir
    ;;
  listdemo)
    hold 193 224 0.45  # the down arrow, held: it repeats
    shot
    let_go
    shot
    click 140 162
    drag 250 110 50 40
    shot
    key Escape
    ;;
  memdemo)
    click 100 112
    key End
    typed " Hola"
    click 231 112  # the message box opens
    shot
    click 300 292  # its Aceptar
    drag 100 20 60 50
    shot
    key Escape
    ;;
  menudemo)
    click 115 48
    shot
    click 163 48
    drag 200 25 40 60
    shot
    click 545 84  # the close box, moved with the window
    ;;
  controls)
    sleep 2.2  # the clock ticks on its own
    click 40 55  # Sonido
    at 350 110  # over the list
    xdotool click 5  # the wheel, a notch down
    sleep 0.3
    xdotool click 5
    sleep 0.3
    xdotool click 4  # and one up
    sleep 1.5
    shot
    click 40 119  # Mediano
    drag 200 29 40 30  # the title bar, while the clock runs
    sleep 1.2
    shot
    click 430 252  # Aceptar, moved with the window
    ;;
  *) fail "no session for $program" ;;
esac

wait_for_exit "$run_pid" 100 && run_pid=
[[ -n $status ]] || fail "the program did not end"
[[ $status == 0 ]] || fail "the session ended with exit code $status"

recording=$work/$program.script
[[ -s $recording ]] || fail "no recording"
grep -q '^shot ' "$recording" || fail "the recording has no shot"
# A drag: a press, moves, a release.
awk '/^press/ {p = 1; m = 0} /^move/ && p {m++} /^release/ && p {if (m >= 2) d = 1; p = 0}
     END {exit !d}' "$recording" || fail "the recording has no drag"
case $session in
  agenda | memdemo) grep -q '^type ' "$recording" || fail "the recording has no typed text" ;;
  controls)
    grep -q '^wheel -1$' "$recording" && grep -q '^wheel [1-9]' "$recording" ||
      fail "the recording has not the wheel turned both ways"
    # The clock's seconds passed in the recording's own time.
    awk '/^wait / {ms += $2} END {exit !(ms >= 5000)}' "$recording" ||
      fail "the recording does not last the seconds the session took"
    ;;
esac
if [[ $program == listdemo || $session == agenda_held ]]; then
  # The held arrow: its press and release far apart.
  grep -qE '^wait [0-9]{3,}$' "$recording" || fail "the recording shows no held button"
fi

# The replay reaches every picture of the session.
replay_out=$("$bin/guikit-replay" "$bin/$program" "$recording" "$work/replay" 2>&1)
replayed=$?
[[ $replayed == 0 ]] || fail "the replay differs: $replay_out"
cmp -s "$work/live-final.png" "$work/$program-final.png" ||
  "$bin/guikit-replay" --compare "$work/live-final.png" "$work/$program-final.png" ||
  fail "the recording's final picture is not the screen the program ended with"

if [[ $session == *_closed ]]; then
  grep -q "^# script runs out and $program ends with exit code 3$" "$recording" ||
    fail "the recording does not tell that the window was closed"
  replay_code=3
else
  replay_code=0
fi

# Recorded again headlessly, the recording comes out the same.
(cd "$work/replay" && GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$recording" \
  GUIKIT_RECORD="$work/again.script" "$bin/$program" > /dev/null 2>&1)
again=$?
[[ $again == "$replay_code" ]] || fail "the headless replay recorded again ended with $again"
diff "$recording" "$work/again.script" > "$work/diff" || fail "recorded again it differs: $(cat "$work/diff")"

shots=$(grep -c '^shot ' "$recording")
echo "PASS: $session: $shots shots and the final screen replayed bit for bit; recorded again the same"

#!/usr/bin/env bash
# The window driver on a real (virtual) X display, with windemo:
# - the window is titled with the program's name, 640x480 at scale 1, and
#   shows the screen's picture; the pointer is the host's cursor in our
#   arrow's shape, its tip where the mouse is, never drawn into the picture;
# - moving the pointer presents no frame, and a waiting program sleeps;
# - Alt+Enter goes fullscreen at a whole scale with black bars, and back;
# - a click on the close box of windemo's window ends it with exit code 0,
#   even when the move, the press and the release all come in together, and
#   so does Escape typed in the window;
# - SIGTERM ends a program waiting in its window at once, with its final
#   shot and exit code 143;
# - when the X server goes away, the program writes its final shot and ends
#   with exit code 4 and a message;
# - without a display, the program names the cause on standard error before
#   its console line "driver no encontrado. presione enter", and exits with 1.
#
# Usage: sdl_smoke_test.sh WINDEMO         everything, under Xvfb
#        sdl_smoke_test.sh --no-display WINDEMO   only the last check
set -u

only_no_display=
if [[ ${1:-} == --no-display ]]; then
  only_no_display=1
  shift
fi
windemo=${1:?usage: sdl_smoke_test.sh [--no-display] WINDEMO}
[[ -x $windemo ]] || { echo "FAIL: $windemo is not an executable"; exit 1; }

work=$(mktemp -d)
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)  # indexed_png.py, xvfb_display.sh
source "$tools/xvfb_display.sh"
xvfb_pid=
demo_pid=
cleanup() {
  if [[ -n $demo_pid ]]; then
    kill -CONT "$demo_pid" 2> /dev/null
    kill "$demo_pid" 2> /dev/null
    wait "$demo_pid" 2> /dev/null
  fi
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -s $work/windemo.out ]] && sed 's/^/  windemo: /' "$work/windemo.out"
  exit 1
}

# In a sanitizer build, leaks are not checked here: the display libraries
# SDL loads and unloads at run time keep a few allocations that the checker
# reports without being able to name them. The headless tests check ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Without a display: the cause on standard error, then the console line.
# Runs windemo with the environment given and checks that the first line
# matches the cause (or, in a build without SDL2, says that there is no
# window driver at all), with the hint.
check_cause() {
  local what=$1 cause=$2 out=$work/nodisplay.out status name
  shift 2
  name=$(basename "$windemo")
  printf '\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" GUIKIT_DRIVER=sdl \
    "$windemo" > "$out" 2>&1
  status=$?
  [[ $status == 1 ]] || { cat "$out"; fail "$what: windemo ended with $status, not 1"; }
  if ! head -n 1 "$out" |
    grep -Eq "^$name: ($cause|no window: this build has no window driver.*); GUIKIT_DRIVER=headless runs without a display$"; then
    cat "$out"
    fail "$what: the first line does not name the cause with the hint"
  fi
  if [[ $(sed -n 2p "$out") != "driver no encontrado. presione enter" || $(wc -l < "$out") != 2 ]]; then
    cat "$out"
    fail "$what: the cause is not followed by the console line alone"
  fi
}

check_no_display() {
  check_cause "without a display" "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
  # An X display that nobody serves.
  local n=4242
  while [[ -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
  check_cause "with display :$n, which nobody serves" \
    "cannot open the X display :$n \(SDL: .+\)" DISPLAY=:$n
}

check_no_display
if [[ -n $only_no_display ]]; then
  echo "PASS: without a display windemo named the cause, then reported no driver, and exited with 1"
  exit 0
fi

for tool in Xvfb xdotool python3; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

# Reads a window's pixels from the X server into a file of RGB triples.
cat > "$work/capture.py" << 'EOF'
import ctypes, ctypes.util, sys

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
window, width, height, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
z_pixmap, all_planes = 2, (1 << 64) - 1
image = x11.XGetImage(display, window, 0, 0, width, height, all_planes, z_pixmap)
if not image:
    sys.exit("cannot read the window")
img = image.contents
if img.bits_per_pixel != 32 or img.red_mask != 0xFF0000 or img.blue_mask != 0xFF:
    sys.exit("unexpected visual: %d bits, red mask %x" % (img.bits_per_pixel, img.red_mask))
rgb = bytearray()
for y in range(height):
    row = ctypes.string_at(ctypes.addressof(img.data.contents) + y * img.bytes_per_line, width * 4)
    for x in range(width):
        b, g, r = row[4 * x], row[4 * x + 1], row[4 * x + 2]
        rgb += bytes((r, g, b))
open(out, "wb").write(rgb)
EOF

# Compares a captured window with the final picture windemo saved: below
# windemo's window the picture does not change between the capture and the
# end. The picture shows at a whole scale with its top-left corner at an
# offset; everything around it is black.
cat > "$work/check.py" << 'EOF'
import sys

sys.path.insert(0, sys.argv[8])
from indexed_png import IndexedPng

capture, final_png = sys.argv[1], sys.argv[2]
win_w, win_h, scale, ox, oy = (int(a) for a in sys.argv[3:8])
W, H = 640, 480
# The 16 colours, by colour number.
palette = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]

try:
    final = IndexedPng(final_png)
except ValueError as error:
    sys.exit(f"the final picture cannot be read: {error}")
if (final.width, final.height) != (W, H):
    sys.exit("the final picture is not an indexed 640x480 one")
picture = final.rows
shown = open(capture, "rb").read()

def shown_at(x, y):
    i = 3 * (y * win_w + x)
    return tuple(shown[i:i + 3])

mismatches = 0
for y in range(200, H):
    for x in range(W):
        for (dx, dy) in {(0, 0), (scale - 1, scale - 1)}:
            if shown_at(ox + scale * x + dx, oy + scale * y + dy) != palette[picture[y][x]]:
                mismatches += 1
if mismatches:
    sys.exit("%d pixels of the window differ from the picture" % mismatches)
if len({c for y in range(200, H) for c in picture[y]}) < 2:
    sys.exit("the picture is one flat colour: windemo drew nothing there")
# The bars around the picture.
for y in list(range(0, oy)) + list(range(oy + scale * H, win_h)):
    for x in range(0, win_w, 7):
        if shown_at(x, y) != (0, 0, 0):
            sys.exit("the bar around the picture is not black at (%d,%d)" % (x, y))
EOF

# The host cursor as the X server shows it: where its hot spot is, its size,
# and its arrow at a whole scale: the tip, the edge and the fill in black and
# white, see-through beside the tip.
cat > "$work/cursor.py" << 'EOF'
import ctypes, ctypes.util, sys

class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

x, y, scale = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
image = xfixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("cannot read the cursor")
c = image.contents
if (c.x, c.y) != (x, y):
    sys.exit("the cursor is at (%d,%d), not (%d,%d)" % (c.x, c.y, x, y))
if (c.width, c.height, c.xhot, c.yhot) != (11 * scale, 19 * scale, 0, 0):
    sys.exit("the cursor is %dx%d with its hot spot at (%d,%d), not our arrow at scale %d" %
             (c.width, c.height, c.xhot, c.yhot, scale))
black, white, clear = 0xFF000000, 0xFFFFFFFF, 0
probes = [(0, 0, black), (1, 0, clear), (0, 10, black), (1, 2, white), (1, 9, white),
          (4, 8, white), (9, 9, black), (7, 18, black), (0, 18, clear)]
for (px, py, argb) in probes:
    for (dx, dy) in {(0, 0), (scale - 1, scale - 1)}:
        at = (scale * py + dy) * c.width + scale * px + dx
        if c.pixels[at] & 0xFFFFFFFF != argb:
            sys.exit("the cursor's pixel (%d,%d) is %08x, not %08x" %
                     (scale * px + dx, scale * py + dy, c.pixels[at] & 0xFFFFFFFF, argb))
EOF

# Counts what is drawn into a window while a command runs (and half a second
# after): every presented frame draws into it.
cat > "$work/damage.py" << 'EOF'
import ctypes, ctypes.util, subprocess, sys, time

window, command = int(sys.argv[1]), sys.argv[2:]
if ctypes.util.find_library("Xdamage") is None:
    # Nothing to count with, but the command still runs: the checks after
    # this one rely on what it did.
    subprocess.run(command, check=True)
    time.sleep(0.5)
    print("libXdamage is not installed", file=sys.stderr)
    sys.exit(3)
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
damage = ctypes.CDLL(ctypes.util.find_library("Xdamage"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event_base, error_base = ctypes.c_int(), ctypes.c_int()
if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
    sys.exit("the X server has no DAMAGE extension")
raw_rectangles = 0
damage.XDamageCreate(display, window, raw_rectangles)
event = (ctypes.c_long * 24)()

def drawn():
    x11.XSync(display, 0)
    count = 0
    while x11.XPending(display):
        x11.XNextEvent(display, event)
        if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == event_base.value:
            count += 1
    return count

time.sleep(0.3)
drawn()
subprocess.run(command, check=True)
time.sleep(0.5)
print(drawn())
EOF

# Starts windemo in a window at scale 1 and finds the window by its title.
start_windemo() {
  GUIKIT_DRIVER=sdl GUIKIT_SCALE=1 GUIKIT_FINAL_SHOT="$work/final.png" "$windemo" \
    > "$work/windemo.out" 2>&1 &
  demo_pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^windemo$' 2> /dev/null | head -n 1)
  [[ -n $wid ]] || fail "no window titled \"windemo\" appeared"
  [[ $(xdotool getwindowname "$wid") == windemo ]] || fail "the window's title is not \"windemo\""
}

# The window's place and size: sets win_x, win_y, win_w, win_h.
window_geometry() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$wid")
  win_x=$(sed -n 's/^X=//p' <<< "$geometry")
  win_y=$(sed -n 's/^Y=//p' <<< "$geometry")
  win_w=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
  win_h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
}

# Waits up to 20 s for windemo to end; sets status.
wait_for_end() {
  wait_for_exit "$demo_pid" 200 && demo_pid=
  return 0
}

# Runs a command and counts the frames presented while it runs: sets frames,
# or leaves it empty when the X library to watch them is missing (Debian:
# libxdamage1, which tools/setup.sh tests installs and CI's window step
# requires with GUIKIT_SMOKE_FRAMES=required). The command runs either way.
count_frames() {
  local rc
  frames=$(python3 "$work/damage.py" "$wid" "$@")
  rc=$?
  if ((rc == 3)) && [[ ${GUIKIT_SMOKE_FRAMES:-} != required ]]; then
    frames=
    echo "NOTE: frames not counted: libXdamage is not installed"
    return
  fi
  ((rc == 0)) || fail "cannot watch the window's frames"
}

# Voluntary context switches of windemo's main thread: each is one wake-up.
wakeups() {
  sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$demo_pid/status"
}

start_xvfb "$work" || fail "Xvfb did not start"
start_windemo

# At scale 1 the window is 640x480 and picture coordinates are window ones.
window_geometry
[[ $win_w == 640 && $win_h == 480 ]] || fail "the window is ${win_w}x${win_h}, not 640x480"

# The pointer on the desktop, away from windemo's window: the host shows our
# arrow there, and the window shows the picture without it.
sleep 0.5
xdotool mousemove --window "$wid" 400 300
sleep 0.5
python3 "$work/cursor.py" $((win_x + 400)) $((win_y + 300)) 1 || fail "the cursor is not our arrow"
python3 "$work/capture.py" "$wid" 640 480 "$work/shown.rgb" || fail "cannot read the window's pixels"

# Moving the pointer about presents no frame, and a program left waiting
# does not wake up (at most a couple of times for the host's own reasons).
moves=()
for i in $(seq 20); do moves+=(mousemove --window "$wid" $((300 + 10 * i)) $((250 + 5 * i)) sleep 0.02); done
count_frames xdotool "${moves[@]}"
[[ -z $frames || $frames == 0 ]] || fail "moving the pointer presented $frames frames"
before=$(wakeups)
sleep 2
after=$(wakeups)
((after - before <= 2)) || fail "waiting in its window for 2 s, windemo woke $((after - before)) times"

# Alt+Enter: fullscreen on the 1280x1024 display, the picture twice its
# size with black bars of 32 rows above and below; the cursor twice as big.
xdotool windowfocus --sync "$wid" 2> /dev/null
count_frames xdotool key alt+Return
[[ -z $frames || $frames -gt 0 ]] || fail "going fullscreen presented no frame"
window_geometry
[[ $win_x == 0 && $win_y == 0 && $win_w == 1280 && $win_h == 1024 ]] ||
  fail "after Alt+Enter the window is ${win_w}x${win_h} at ($win_x,$win_y), not the whole display"
python3 "$work/capture.py" "$wid" 1280 1024 "$work/full.rgb" || fail "cannot read the window's pixels"
xdotool mousemove --window "$wid" 500 600
sleep 0.3
python3 "$work/cursor.py" 500 600 2 || fail "in fullscreen the cursor is not our arrow at scale 2"
xdotool key alt+Return
sleep 0.5
window_geometry
[[ $win_w == 640 && $win_h == 480 ]] || fail "after Alt+Enter again the window is ${win_w}x${win_h}"

# A click on the close box of windemo's window: (142,13)-(158,28). It comes
# while windemo is held up, as a busy program is, so the move, the press and
# the release all wait for it together; it must still see each of them.
kill -STOP "$demo_pid"
xdotool mousemove --window "$wid" 150 20 click 1
sleep 0.3
kill -CONT "$demo_pid"
wait_for_end
[[ -n $status ]] || fail "windemo did not end within 20 s of the click on its close box"
[[ $status == 0 ]] || fail "windemo ended with exit code $status, not 0"
[[ -s $work/final.png ]] || fail "windemo wrote no final picture"
python3 "$work/check.py" "$work/shown.rgb" "$work/final.png" 640 480 1 0 0 "$tools" ||
  fail "the window does not show the picture"
python3 "$work/check.py" "$work/full.rgb" "$work/final.png" 1280 1024 2 0 32 "$tools" ||
  fail "fullscreen does not show the picture at scale 2 between black bars"

# A key typed in the window reaches the program: Escape ends windemo.
start_windemo
xdotool windowfocus --sync "$wid" 2> /dev/null
xdotool key Escape
wait_for_end
[[ -n $status ]] || fail "windemo did not end within 20 s of Escape"
[[ $status == 0 ]] || fail "windemo ended with exit code $status after Escape, not 0"

# SIGTERM to a program that waits in its window, with no host event to
# come: it ends at once, through its final shot, with 128 + 15.
rm -f "$work/final.png"
start_windemo
sleep 0.5
kill -TERM "$demo_pid"
wait_for_exit "$demo_pid" 30 && demo_pid=
[[ -n $status ]] || fail "windemo did not end within 3 s of SIGTERM while it waited"
[[ $status == 143 ]] || fail "windemo ended with exit code $status after SIGTERM, not 143"
[[ -s $work/final.png ]] || fail "windemo wrote no final picture when SIGTERM ended it"

# The X server goes away under the window.
rm -f "$work/final.png"
start_windemo
sleep 0.5
kill "$xvfb_pid"
wait "$xvfb_pid" 2> /dev/null
xvfb_pid=
wait_for_end
[[ -n $status ]] || fail "windemo did not end within 20 s of losing its display"
[[ $status == 4 ]] || fail "windemo ended with exit code $status, not 4, when its display went away"
grep -q "^windemo: the connection to the display is lost" "$work/windemo.out" ||
  fail "windemo did not say that its display went away"
[[ -s $work/final.png ]] || fail "windemo wrote no final picture when its display went away"

echo "PASS: windemo's window: its title, picture and cursor, no frame for pointer moves, no wake-up" \
  "while waiting, fullscreen and back, the close box and Escape, the display's loss, and no display"

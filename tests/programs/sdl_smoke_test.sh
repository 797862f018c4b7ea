#!/usr/bin/env bash
# The window driver on a real (virtual) X display: windemo opens a 640x480
# window, the window shows the screen's picture with the mouse pointer drawn
# over it, and a click on the close box of windemo's window ends the program
# with exit code 0.
#
# Usage: sdl_smoke_test.sh WINDEMO
set -u

windemo=${1:?usage: sdl_smoke_test.sh WINDEMO}
[[ -x $windemo ]] || { echo "FAIL: $windemo is not an executable"; exit 1; }
for tool in Xvfb xdotool python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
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

# Compares the captured window with the final picture windemo saved: the
# desktop part shows the picture's colours, the pointer is drawn over it.
cat > "$work/check.py" << 'EOF'
import struct, sys, zlib

capture, final_png, px, py = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
W, H = 640, 480
# The 16 colours, by colour number.
palette = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]

def read_indexed_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("the final picture is not a PNG")
    pos, idat, depth = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if (w, h, colour_type) != (W, H, 3):
                sys.exit("the final picture is not an indexed 640x480 one")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (W * depth + 7) // 8
    bpp = max(1, depth // 8)
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(H):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        per_byte = 8 // depth
        row = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
               for x in range(W)]
        rows.append(row)
        prev = line
    return rows

picture = read_indexed_png(final_png)
shown = open(capture, "rb").read()

def shown_at(x, y):
    i = 3 * (y * W + x)
    return tuple(shown[i:i + 3])

# Below windemo's window the picture does not change between the capture and
# the end; the pointer's box is left to the next check.
mismatches = 0
for y in range(200, H):
    for x in range(W):
        if px <= x < px + 11 and py <= y < py + 19:
            continue
        if shown_at(x, y) != palette[picture[y][x]]:
            mismatches += 1
if mismatches:
    sys.exit("%d pixels of the window differ from the picture" % mismatches)
if len({c for y in range(200, H) for c in picture[y]}) < 2:
    sys.exit("the picture is one flat colour: windemo drew nothing there")

# The arrow's tip, edge and fill, in black and white, where the pointer is;
# the picture itself has other colours at some of these pixels.
probes = [(0, 0, 0), (0, 10, 0), (1, 2, 15), (1, 9, 15), (4, 8, 15), (9, 9, 0)]
for (dx, dy, colour) in probes:
    if shown_at(px + dx, py + dy) != palette[colour]:
        sys.exit("no pointer at (%d,%d): pixel (+%d,+%d) is %s" %
                 (px, py, dx, dy, shown_at(px + dx, py + dy)))
if all(picture[py + dy][px + dx] == colour for (dx, dy, colour) in probes):
    sys.exit("the picture under the pointer looks like the pointer: cannot tell them apart")
EOF

# Xvfb takes a display number nobody uses and tells which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2> /dev/null || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=":$(< "$work/display")"
export DISPLAY

# In a sanitizer build, leaks are not checked here: the display libraries
# SDL loads and unloads at run time keep a few allocations that the checker
# reports without being able to name them. The headless tests check ours.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  GUIKIT_DRIVER=sdl GUIKIT_SCALE=1 GUIKIT_FINAL_SHOT="$work/final.png" "$windemo" \
  > "$work/windemo.out" 2>&1 &
demo_pid=$!

wid=$(timeout 10 xdotool search --sync --name '^guikit$' 2> /dev/null | head -n 1)
if [[ -z $wid ]]; then
  echo "FAIL: windemo's window did not appear"
  cat "$work/windemo.out"
  exit 1
fi

# At scale 1 the window is 640x480 and picture coordinates are window ones.
geometry=$(xdotool getwindowgeometry --shell "$wid")
width=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
if [[ $width != 640 || $height != 480 ]]; then
  echo "FAIL: the window is ${width}x${height}, not 640x480"
  exit 1
fi

# The pointer on the desktop, away from windemo's window, and what shows.
sleep 0.5
xdotool mousemove --window "$wid" 400 300
sleep 0.5
if ! python3 "$work/capture.py" "$wid" 640 480 "$work/shown.rgb"; then
  echo "FAIL: cannot read the window's pixels"
  exit 1
fi

# A click on the close box of windemo's window: (142,13)-(158,28). It comes
# while windemo is held up, as a busy program is, so the move, the press and
# the release all wait for it together; it must still see each of them.
kill -STOP "$demo_pid"
xdotool mousemove --window "$wid" 150 20 click 1
sleep 0.3
kill -CONT "$demo_pid"

status=
for _ in $(seq 200); do
  if ! kill -0 "$demo_pid" 2> /dev/null; then
    wait "$demo_pid"
    status=$?
    demo_pid=
    break
  fi
  sleep 0.1
done
if [[ -z $status ]]; then
  echo "FAIL: windemo did not end within 20 s of the click on its close box"
  exit 1
fi
if [[ $status != 0 ]]; then
  echo "FAIL: windemo ended with exit code $status, not 0"
  cat "$work/windemo.out"
  exit 1
fi

if [[ ! -s $work/final.png ]]; then
  echo "FAIL: windemo wrote no final picture"
  exit 1
fi
if ! python3 "$work/check.py" "$work/shown.rgb" "$work/final.png" 400 300; then
  echo "FAIL: the window does not show the picture with the pointer over it"
  exit 1
fi

echo "PASS: windemo's window showed its picture and pointer, and a click on the close box ended it with 0"

#!/usr/bin/env bash
# What a window drag costs: under a private Xvfb, drags windemo's and
# buttondemo's window round and round by its title bar without a pause, at
# scale 1 and 2, and prints for each the share of one core the program took,
# its resident memory at the end and the frames per second its window showed;
# in the same run, the same drag over the floor (bench/present_floor: a bare
# SDL2 window presenting a whole frame per step, at most about 60 a second),
# and the program's share of a core against the floor's.
#
# Frames are counted from the outside, by the X server's damage reports on
# the window (reports less than 4 ms apart are one frame), so the programs
# run as they are. xdotool's own time is not counted.
#
# With --table, prints the figures as rows of tools/bench.sh's table, each
# beside its target: a share of a core at most 0.3 times the floor's, at most
# 40 MB resident, and as many frames a second as the floor shows (which
# presents as the window did through the renderer alone), give or take one.
#
# Usage: drag_cpu.sh [--table] BUILD_DIR [SECONDS]   (programs in
# BUILD_DIR/bin, the floor in BUILD_DIR/bench; 6 s a drag by default)
set -u

table=
if [[ ${1:-} == --table ]]; then
  table=1
  shift
fi
build=${1:?usage: drag_cpu.sh [--table] BUILD_DIR [SECONDS]}
seconds=${2:-6}
floor=$build/bench/present_floor
for p in "$build/bin/windemo" "$build/bin/buttondemo" "$floor"; do
  [[ -x $p ]] || { echo "$p is not an executable" >&2; exit 1; }
done
command -v python3 > /dev/null || { echo "needs python3" >&2; exit 1; }
source "$(dirname "$0")/window_measure.sh"

# Counts the frames shown in window $1 for $2 seconds: prints the count.
cat > "$work/frames.py" << 'PY'
import ctypes, ctypes.util, select, sys, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
damage = ctypes.CDLL("libXdamage.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
d = x11.XOpenDisplay(None)
event_base, error_base = ctypes.c_int(), ctypes.c_int()
if not damage.XDamageQueryExtension(d, ctypes.byref(event_base), ctypes.byref(error_base)):
    sys.exit("the X server has no DAMAGE extension")
damage.XDamageCreate(d, int(sys.argv[1]), 0)  # every damaged rectangle reported
x11.XFlush(d)
event = ctypes.create_string_buffer(192)
frames, last = 0, None
end = time.monotonic() + float(sys.argv[2])
while True:
    left = end - time.monotonic()
    if left <= 0:
        break
    if not x11.XPending(d):
        select.select([x11.XConnectionNumber(d)], [], [], left)
        continue
    x11.XNextEvent(d, event)
    if ctypes.c_int.from_buffer(event, 0).value != event_base.value:
        continue
    stamp = ctypes.c_ulong.from_buffer(event, 56).value  # the report's server time, in ms
    if last is None or stamp - last >= 4:
        frames += 1
    last = stamp
print(frames)
PY

# Resident memory of the program now, in MB.
resident() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$program_pid/status"
}

# Drags what is in window $wid from its point (X, Y) round an ellipse below
# and right of it for the run's seconds, a step every 10 ms, so that no two
# frames show the same place; coordinates times SCALE; prints
# "CPU% FRAMES/S MB".
drag() {
  local x=$1 y=$2 scale=$3
  local moves=() hz before after start_ns elapsed_ns frames
  while read -r mx my; do
    moves+=(mousemove --window "$wid" "$mx" "$my" sleep 0.01)
  done < <(awk -v steps=$((seconds * 100)) -v x="$x" -v y="$y" -v s="$scale" 'BEGIN {
    for (i = 0; i < steps; i++) {
      a = i * 2 * 3.14159265 / 100
      printf "%d %d\n", (x + 50 + 50 * cos(a)) * s, (y + 35 + 30 * sin(a)) * s
    }
  }')
  xdotool mousemove --window "$wid" $((x * scale)) $((y * scale)) sleep 0.2 mousedown 1 sleep 0.2
  hz=$(getconf CLK_TCK)
  python3 "$work/frames.py" "$wid" "$seconds" > "$work/frames" &
  local counter=$!
  before=$(cpu_ticks)
  start_ns=$(date +%s%N)
  xdotool "${moves[@]}"
  after=$(cpu_ticks)
  elapsed_ns=$(($(date +%s%N) - start_ns))
  local mb
  mb=$(resident)
  wait "$counter"
  frames=$(< "$work/frames")
  xdotool mouseup 1
  awk -v t=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" -v f="$frames" -v s="$seconds" \
      -v mb="$mb" 'BEGIN { printf "%.2f %.1f %s\n", 100 * t / hz / (ns / 1e9), f / s, mb }'
}

stop_program() {
  kill "$program_pid" 2> /dev/null && wait "$program_pid" 2> /dev/null
  program_pid=
}

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
for scale in 1 2; do
  "$floor" "$scale" > /dev/null 2>&1 &
  program_pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^present_floor$' 2> /dev/null | head -n 1)
  [[ -n $wid ]] || { echo "the floor's window did not appear" >&2; exit 1; }
  sleep 1
  read -r floor_cpu floor_fps floor_mb < <(drag 60 60 "$scale")
  stop_program
  [[ -n $table ]] || echo "floor (present_floor) dragged, scale $scale: ${floor_cpu}% of one core," \
    "$floor_fps frames/s, $floor_mb MB resident"
  # Each program's window grabbed in the middle of its title bar.
  for entry in "windemo 50 14" "buttondemo 200 156"; do
    read -r name x y <<< "$entry"
    start_program "$build/bin/$name" "$scale"
    read -r cpu fps mb < <(drag "$x" "$y" "$scale")
    stop_program
    awk -v n="$name" -v s="$scale" -v c="$cpu" -v f="$fps" -v m="$mb" -v fc="$floor_cpu" \
        -v ff="$floor_fps" -v table="$table" 'BEGIN {
      ratio = (fc > 0) ? c / fc : 0
      if (!table) {
        printf "%s dragged, scale %d: %s%% of one core, %.2fx the floor'\''s %s%%; %s frames/s" \
               " (the floor %s); %s MB resident\n", n, s, c, ratio, fc, f, ff, m
        exit
      }
      what = sprintf("window drag, %s, scale %d", n, s)
      printf "| %s: CPU | %.2f%% of a core | floor %.2f%% | %.2fx | <= 0.3x | %s |\n",
             what, c, fc, ratio, (fc > 0 && ratio <= 0.3) ? "yes" : "NO"
      printf "| %s: resident memory | %.1f MB | - | - | <= 40 MB | %s |\n",
             what, m, (m <= 40) ? "yes" : "NO"
      printf "| %s: frames/s | %.1f | floor %.1f | - | >= floor - 1 | %s |\n",
             what, f, ff, (f >= ff - 1) ? "yes" : "NO"
    }'
  done
done

#!/usr/bin/env bash
# How much processor time a program takes while it sits idle in its window:
# starts it under Xvfb with the window driver, lets it wait for the user and
# prints the share of one core it used, and how often its main thread woke,
# with the window visible, covered by another window, and minimised (taken
# off the screen, as a window manager does). Then, visible again, the times
# its main thread came out of a wait for events or time, counted by strace:
# the waits that slept 5 ms or more. A program on a one-second timer wakes
# once a second; the context switches counted above are about twice that,
# since each tick also waits a moment for the X server's answer while it
# presents the frame.
#
# Usage: idle_cpu.sh [PROGRAM [SECONDS]]   (default build/bin/windemo, 10 s)
set -u

program=${1:-build/bin/windemo}
seconds=${2:-10}
[[ -x $program ]] || { echo "$program is not an executable" >&2; exit 1; }
source "$(dirname "$0")/window_measure.sh"

# A window over the whole display for as long as it runs.
cat > "$work/cover.py" << 'PY'
import ctypes, ctypes.util, time
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
d = x11.XOpenDisplay(None)
w = x11.XCreateSimpleWindow(d, x11.XDefaultRootWindow(d), 0, 0, 1280, 1024, 0, 0, 0)
x11.XMapRaised(d, w)
x11.XFlush(d)
time.sleep(3600)
PY

# Counts, labelled LABEL, over SECONDS, the program's main thread coming
# out of a wait (poll, select, epoll, futex, sleep) that slept 5 ms or more:
# a wait for the X server's answer to a request takes well under that.
count_wakeups() {
  local label=$1 seconds=$2
  command -v strace > /dev/null || { echo "$label: wake-ups not counted: strace is not installed"; return; }
  timeout -s INT "$seconds" strace -qq -T -o "$work/waits" -p "$program_pid" \
    -e trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,epoll_pwait2,futex,nanosleep,clock_nanosleep,restart_syscall \
    2> "$work/strace.err"
  [[ -s $work/waits || ! -s $work/strace.err ]] ||
    { echo "$label: wake-ups not counted: $(head -n 1 "$work/strace.err")"; return; }
  awk -v label="$label" -v seconds="$seconds" '
    match($0, /<[0-9.]+>$/) && substr($0, RSTART + 1, RLENGTH - 2) + 0 >= 0.005 { n++ }
    END { printf "%s: %d wake-ups in %d s, %.2f a second\n", label, n, seconds, n / seconds }
  ' "$work/waits"
}

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
start_program "$program" 1
name=$(basename "$program")

measure "$name idle, visible" "$seconds"

python3 "$work/cover.py" &
helper_pid=$!
sleep 1
measure "$name idle, covered" "$seconds"
kill "$helper_pid" && wait "$helper_pid" 2> /dev/null
helper_pid=
sleep 1

xdotool windowunmap --sync "$wid"
sleep 1
measure "$name idle, minimised" "$seconds"
xdotool windowmap "$wid"
sleep 1

count_wakeups "$name idle" "$seconds"

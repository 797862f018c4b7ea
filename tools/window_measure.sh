# Shared by idle_cpu.sh and pointer_cpu.sh: a program in a window under a
# private Xvfb, and the processor time it takes. Sourced, not run.

work=$(mktemp -d)
xvfb_pid=
program_pid=
helper_pid=
cleanup() {
  [[ -n $helper_pid ]] && kill "$helper_pid" 2> /dev/null && wait "$helper_pid" 2> /dev/null
  [[ -n $program_pid ]] && kill "$program_pid" 2> /dev/null && wait "$program_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

# Starts PROGRAM with the window driver at SCALE and waits for its window,
# which is titled with the program's name; sets program_pid and wid.
start_program() {
  local program=$1 scale=$2
  GUIKIT_DRIVER=sdl GUIKIT_SCALE=$scale "$program" > /dev/null 2>&1 &
  program_pid=$!
  wid=$(timeout 10 xdotool search --sync --name "^$(basename "$program")\$" 2> /dev/null | head -n 1)
  [[ -n $wid ]] || { echo "the window of $program did not appear" >&2; exit 1; }
  sleep 1  # past the first frames
}

# The program's utime and stime, in clock ticks: fields 14 and 15 of
# /proc/PID/stat, counted after the command name, which is in parentheses
# and may hold spaces.
cpu_ticks() {
  local stat
  stat=$(< "/proc/$program_pid/stat") || { echo "the program ended early" >&2; exit 1; }
  stat=${stat##*) }
  read -r -a fields <<< "$stat"
  echo $((fields[11] + fields[12]))
}

# Voluntary context switches of the program's main thread so far: each is
# one time it slept and went on.
wakeups() {
  sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$program_pid/status"
}

# Runs COMMAND... (or sleeps SECONDS when none) and prints, labelled LABEL,
# the share of one core the program used meanwhile and how often its main
# thread slept and went on.
measure() {
  local label=$1 seconds=$2
  shift 2
  local hz before after wake_before wake_after start_ns elapsed_ns
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks)
  wake_before=$(wakeups)
  start_ns=$(date +%s%N)
  if (($# > 0)); then "$@"; else sleep "$seconds"; fi
  after=$(cpu_ticks)
  wake_after=$(wakeups)
  elapsed_ns=$(($(date +%s%N) - start_ns))
  awk -v label="$label" -v ticks=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" \
      -v wakes=$((wake_after - wake_before)) 'BEGIN {
    printf "%s: %.2f%% of one core (%d ticks of 1/%d s in %.1f s), %d context switches\n",
           label, 100 * ticks / hz / (ns / 1e9), ticks, hz, ns / 1e9, wakes
  }'
}

#!/usr/bin/env bash
# A program ended by SIGTERM, SIGINT or SIGHUP ends as it ends by itself:
# the final shot holds the screen as it was, the recording closes with its
# end comment, and the exit code is 128 + the signal's number. agenda runs
# headless through a script whose held buttons take it some seconds of real
# time (every millisecond of a held button is a step), and the signal comes
# in the middle of them. A program busy in a loop of its own, which never
# comes to an idle step, lives on through a second signal soon after the
# first and ends at one that comes two seconds or more after it.
#
# Usage: signal_end_test.sh BIN_DIR BUSY_PROGRAM
set -u

bin=${1:?usage: signal_end_test.sh BIN_DIR BUSY_PROGRAM}
busy=${2:?usage: signal_end_test.sh BIN_DIR BUSY_PROGRAM}
[[ -x $busy ]] || { echo "FAIL: no busy program at $busy"; exit 1; }
[[ -x $bin/agenda ]] || { echo "FAIL: no agenda in $bin"; exit 1; }
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
busy_pid=
cleanup() {
  [[ -n $busy_pid ]] && kill -KILL "$busy_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# An entry in the list, a click on the desktop (which outlines the list's
# current row), a shot of that screen, then minutes of held buttons on the
# desktop, which change nothing on it.
{
  printf 'click 213 67\ntype hola\nclick 210 102\nmove 1 0\npress\nwait 100\nrelease\n'
  printf 'shot before.png\n'
  for _ in $(seq 100); do printf 'press\nwait 599000\nrelease\n'; done
} > "$work/held.script"

for case in TERM:143 INT:130 HUP:129; do
  signal=${case%:*} code=${case#*:}
  dir=$work/$signal
  mkdir "$dir"
  (cd "$dir" && exec timeout --preserve-status -s "$signal" 1 env GUIKIT_DRIVER=headless \
    GUIKIT_SCRIPT="$work/held.script" GUIKIT_FINAL_SHOT=final.png GUIKIT_RECORD=rec.script \
    "$bin/agenda" > out 2> err)
  got=$?
  [[ $got == "$code" ]] || fail "SIG$signal: exit code $got, expected $code; $(cat "$dir/err")"
  [[ -f $dir/before.png ]] || fail "SIG$signal: the signal came before the held buttons began"
  [[ -f $dir/final.png ]] || fail "SIG$signal: no final shot"
  cmp -s "$dir/before.png" "$dir/final.png" || fail "SIG$signal: the final shot is not the screen"
  cmp -s "$dir/before.png" "$dir/rec-final.png" ||
    fail "SIG$signal: the picture beside the recording is not the screen"
  tail -n 2 "$dir/rec.script" > "$dir/end"
  number=$(kill -l "$signal")
  printf '%s\n' "# the session ended by signal $number with agenda still running; replayed, the" \
    "# script runs out and agenda ends with exit code 3" | cmp -s - "$dir/end" ||
    fail "SIG$signal: the recording does not end with its end comment: $(cat "$dir/end")"
  grep -qx 'shot before.png' "$dir/rec.script" || fail "SIG$signal: the recording lost its lines"
done

# The busy program: a second TERM half a second after the first changes
# nothing, one 2.5 s after the first ends it as TERM does by default.
: > "$work/empty.script"
GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$work/empty.script" "$busy" > "$work/busy.out" 2> "$work/busy.err" &
busy_pid=$!
for _ in $(seq 100); do
  grep -qx busy "$work/busy.out" && break
  sleep 0.05
done
grep -qx busy "$work/busy.out" || fail "the busy program did not start: $(cat "$work/busy.err")"
kill -TERM "$busy_pid"
sleep 0.5
kill -TERM "$busy_pid"
sleep 0.5
kill -0 "$busy_pid" 2> /dev/null || fail "the busy program ended at a second signal 0.5 s after the first"
sleep 1.5
kill -TERM "$busy_pid"
for _ in $(seq 100); do
  kill -0 "$busy_pid" 2> /dev/null || break
  sleep 0.05
done
kill -0 "$busy_pid" 2> /dev/null && fail "the busy program lives on after a signal 2.5 s after the first"
wait "$busy_pid"
got=$?
busy_pid=
[[ $got == 143 ]] || fail "the busy program ended with $got, expected 143 (killed by SIGTERM)"

echo "PASS: SIGTERM, SIGINT and SIGHUP leave the final shot and the recording's end; a busy program ends at a second signal two seconds on"

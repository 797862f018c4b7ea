# A private virtual X display for the window's tests and measures, and the
# wait for a program in it to end. Sourced, not run.
#
# start_xvfb DIR: starts Xvfb on a display number nobody uses (the number is
# written to DIR/display, its output to DIR/xvfb.log), sets xvfb_pid and
# exports DISPLAY. Returns 1, with Xvfb's output on standard error, when it
# does not start within ten seconds.
start_xvfb() {
  local dir=$1
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $dir/display ]] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.1
  done
  if [[ ! -s $dir/display ]]; then
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(< "$dir/display")"
  export DISPLAY
}

# wait_for_exit PID TENTHS: waits at most TENTHS tenths of a second for the
# process PID, a child of the shell, to end. Returns 0 with its exit code in
# status when it ended, 1 with status empty when it still runs.
wait_for_exit() {
  local pid=$1 tenths=$2
  status=
  for _ in $(seq "$tenths"); do
    if ! kill -0 "$pid" 2> /dev/null; then
      wait "$pid"
      # shellcheck disable=SC2034 # read by the caller
      status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

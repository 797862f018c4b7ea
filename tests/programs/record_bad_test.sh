#!/usr/bin/env bash
# A recording that cannot be written: the program says so on standard error,
# the session runs on to its end, the final shot is still written (the same
# screen as without the recording) and the exit code is 2. Cases: a file in a
# folder that does not exist, a folder for a file, and a disk that fills up
# (a file size limit, ulimit -f); what did reach the disk is the start of the
# recording, unbroken.
#
# Usage: record_bad_test.sh BIN_DIR
set -u

bin=$(cd "${1:?usage: record_bad_test.sh BIN_DIR}" && pwd)
work=$(mktemp -d)
trap '[[ -n ${RECORD_TEST_KEEP:-} ]] && echo "kept in $work" || rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# windemo dragged about for a while, then ended by Escape: a long recording.
{
  echo "move 60 20"
  echo "press"
  for i in $(seq 1000); do echo "move $((60 + i % 200)) $((20 + i % 150))"; done
  echo "release"
  echo "key Esc"
} > session.script

run() {  # run NAME RECORD [ulimit]: runs windemo headless on the session
  local name=$1 record=$2 limit=${3:-unlimited}
  (ulimit -f "$limit" && env GUIKIT_DRIVER=headless GUIKIT_SCRIPT=session.script \
    GUIKIT_FINAL_SHOT="$name.png" ${record:+"GUIKIT_RECORD=$record"} \
    "$bin/windemo" > "$name.out" 2> "$name.err")
  echo $?
}

[[ $(run plain "") == 0 ]] || { echo "FAIL: the session does not end well unrecorded"; exit 1; }
[[ $(run full full.script) == 0 ]] || { echo "FAIL: the session does not record"; exit 1; }
size=$(stat -c %s full.script)
(( size > 8192 )) || { echo "FAIL: the full recording is only $size bytes"; exit 1; }

check() {  # check NAME MESSAGE CODE
  local name=$1 message=$2 code=$3
  [[ $code == 2 ]] || fail "$name: exit code $code, not 2"
  grep -qF "windemo: cannot write the recording $message" "$name.err" ||
    fail "$name: no message \"$message\": $(cat "$name.err")"
  [[ -f $name.png ]] || { fail "$name: no final shot"; return; }
  "$bin/guikit-replay" --compare plain.png "$name.png" > "$name.cmp" ||
    fail "$name: the final shot is not the session's screen: $(cat "$name.cmp")"
}

code=$(run missing "$work/no-such-folder/x.script")
check missing "$work/no-such-folder/x.script: No such file or directory" "$code"

mkdir folder.script
code=$(run folder "$work/folder.script")
check folder "$work/folder.script: Is a directory" "$code"

# 8 KiB of file at most: the final shot fits, the recording does not.
code=$(run limited limited.script 8)
check limited "limited.script: File too large" "$code"
written=$(stat -c %s limited.script)
(( written <= 8192 )) || fail "limited: $written bytes written past the limit"
(( written > 0 )) && cmp -s -n "$written" limited.script full.script ||
  fail "limited: what was written is not the start of the recording"

(( failures == 0 )) && echo "PASS: bad recordings give a message and exit code 2 and keep the screen"
exit $((failures > 0))

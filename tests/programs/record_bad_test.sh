#!/usr/bin/env bash
# A recording that cannot be written: the program says so on standard error,
# the session runs on to its end, the final shot is still written (the same
# screen as without the recording) and the exit code is 2. Cases: a file in a
# folder that does not exist, and a disk that fills up (a file size limit,
# ulimit -f); what did reach the disk is the start of the recording,
# unbroken. A path that leads to something that is not a regular file (a
# folder, a pipe with or without a reader, a device, a link to one of them)
# is refused before the program starts: a message, exit code 2, nothing run
# and nothing written. A link to a regular file takes the recording there.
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

refused() {  # refused NAME PATH: the program must not start
  local name=$1 path=$2 code
  code=$(timeout 10 bash -c 'cd "$1" && env GUIKIT_DRIVER=headless GUIKIT_SCRIPT=session.script \
    GUIKIT_FINAL_SHOT="$2.png" GUIKIT_RECORD="$3" "$4/windemo" > "$2.out" 2> "$2.err"; echo $?' \
    _ "$work" "$name" "$path" "$bin")
  [[ $code == 2 ]] || fail "$name: exit code ${code:-none (it hung)}, not 2"
  grep -qxF "windemo: cannot write the recording $path: it is not a regular file" "$name.err" ||
    fail "$name: no refusal: $(cat "$name.err")"
  [[ ! -s $name.out && ! -e $name.png ]] || fail "$name: the program ran"
}

mkdir folder.script
refused folder "$work/folder.script"
mkfifo unread.fifo
refused fifo "$work/unread.fifo"
ln -s unread.fifo fifo-link.script
refused fifo-link "fifo-link.script"
# A pipe with a reader takes nothing either.
mkfifo read.fifo
cat read.fifo > read.got &
reader=$!
refused read-fifo read.fifo
exec 3> read.fifo && exec 3>&-  # lets the reader end
wait "$reader"
[[ ! -s read.got ]] || fail "read-fifo: the reader got $(cat read.got)"
refused device /dev/null
[[ -c /dev/null ]] || fail "device: /dev/null is no longer a device"

# A link to a regular file: the recording goes to the file it leads to.
mkdir target
ln -s target/linked.script link.script
[[ $(run link link.script) == 0 ]] || fail "link: the recording through a link failed"
[[ -L link.script ]] || fail "link: the link was replaced"
cmp -s <(grep -v '^#' target/linked.script) <(grep -v '^#' full.script) ||
  fail "link: the recording through the link is not the recording"

# 8 KiB of file at most: the final shot fits, the recording does not.
code=$(run limited limited.script 8)
check limited "limited.script: File too large" "$code"
written=$(stat -c %s limited.script)
(( written <= 8192 )) || fail "limited: $written bytes written past the limit"
(( written > 0 )) && cmp -s -n "$written" limited.script full.script ||
  fail "limited: what was written is not the start of the recording"

(( failures == 0 )) && echo "PASS: bad recordings give a message and exit code 2 and keep the screen"
exit $((failures > 0))

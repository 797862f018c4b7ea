#!/usr/bin/env bash
# guikit-replay on a recorded session: unchanged it matches; with one pixel
# of an expected picture changed it fails, names that pixel with both
# colours and keeps the replay's picture in its work folder, never beside the
# expected one, and the picture is gone once the replay matches again; a
# changed rectangle is reported with its pixel count and its box; --accept
# makes the replay's pictures the expected ones; with a closing comment that
# notes another exit code it fails too; --compare on a file that is not a
# PNG says so.
#
# Usage: replay_tool_test.sh BIN_DIR RECORDED_DIR
set -u
bin=$(cd "${1:?usage: replay_tool_test.sh BIN_DIR RECORDED_DIR}" && pwd)
recorded=$(cd "${2:?usage: replay_tool_test.sh BIN_DIR RECORDED_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cp "$recorded"/windemo.script "$recorded"/windemo-*.png "$work/"
cd "$work"
out=$("$bin/guikit-replay" "$bin/windemo" windemo.script 2>&1) || fail "unchanged: $out"
grep -q "the pictures match (2)" <<< "$out" || fail "unchanged: $out"

# Pixel (123, 45) of the first shot becomes colour 13; the rest stays as it
# is. The script prints the colour that was there. With a rectangle
# (X1 Y1 X2 Y2, corners included) every pixel of it takes the next colour
# instead.
cat > poke.py << 'EOF'
import struct, sys, zlib
path = sys.argv[1]
data = open(path, "rb").read()
pos, chunks = 8, []
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.append((kind, data[pos + 8:pos + 8 + length]))
    pos += 12 + length
header = dict(chunks)[b"IHDR"]
width, height, depth = struct.unpack(">IIB", header[:9])
raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
stride = (width * depth + 7) // 8
rows, prev, at = [], bytearray(stride), 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):
        a = line[i - 1] if i >= 1 else 0
        b, c = prev[i], (prev[i - 1] if i >= 1 else 0)
        p = a + b - c
        pred = [0, a, b, (a + b) // 2,
                a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][kind]
        line[i] = (line[i] + pred) & 0xFF
    per = 8 // depth
    rows.append([(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1) for x in range(width)])
    prev = line
if len(sys.argv) == 6:
    x1, y1, x2, y2 = map(int, sys.argv[2:])
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            rows[y][x] = (rows[y][x] + 1) % 16
else:
    if rows[45][123] == 13:
        sys.exit("colour 13 is there already")
    print(rows[45][123])
    rows[45][123] = 13
body = b"".join(b"\0" + bytes(r) for r in rows)
def chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))
out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
out += chunk(b"PLTE", dict(chunks)[b"PLTE"]) + chunk(b"IDAT", zlib.compress(body)) + chunk(b"IEND", b"")
open(path, "wb").write(out)
EOF
was=$(python3 poke.py windemo-1.png) || fail "cannot change the picture"
out=$("$bin/guikit-replay" "$bin/windemo" windemo.script 2>&1) && fail "a changed pixel matched: $out"
grep -qF "windemo-1.png: 1 pixel differs, all within (123, 45)-(123, 45); first difference at pixel (123, 45): colour 13 expected, $was in the replay" <<< "$out" ||
  fail "changed pixel: $out"
[[ -f windemo.replay/windemo-1.actual.png ]] || fail "no windemo-1.actual.png in the work folder"
[[ -e windemo-1.actual.png ]] && fail "an actual picture beside the expected one"
cmp -s windemo.replay/windemo-1.actual.png windemo.replay/windemo-1.png || fail "the actual picture is not the replay's"
grep -q "windemo-final.png" <<< "$out" && fail "the final picture was reported too: $out"
grep -qF "guikit-replay --accept $bin/windemo $work/windemo.script $work/windemo.replay" <<< "$out" ||
  fail "no command to accept the pictures: $out"

# Matching again, the actual picture is gone.
cp "$recorded/windemo-1.png" windemo-1.png
out=$("$bin/guikit-replay" "$bin/windemo" windemo.script 2>&1) || fail "restored: $out"
[[ -e windemo.replay/windemo-1.actual.png ]] && fail "the actual picture stayed after a match"

# A rectangle of 20 x 5 pixels, every one changed: 100 pixels within it.
python3 poke.py windemo-final.png 200 100 219 104 || fail "cannot change the picture"
out=$("$bin/guikit-replay" "$bin/windemo" windemo.script 2>&1) && fail "a changed rectangle matched: $out"
grep -qF "windemo-final.png: 100 pixels differ, all within (200, 100)-(219, 104); first difference at pixel (200, 100)" <<< "$out" ||
  fail "changed rectangle: $out"

# Accepting makes the replay's picture the expected one, and the replay matches.
out=$("$bin/guikit-replay" --accept "$bin/windemo" windemo.script 2>&1) || fail "accept: $out"
grep -qF "windemo.script: 1 of 2 pictures accepted" <<< "$out" || fail "accept: $out"
cmp -s windemo-final.png "$recorded/windemo-final.png" || fail "the accepted picture is not the replay's"
out=$("$bin/guikit-replay" "$bin/windemo" windemo.script 2>&1) || fail "after accepting: $out"

# A recording that notes another exit code.
cp "$recorded/windemo-1.png" windemo-1.png
sed 's/ended with exit code 0/ended with exit code 1/' windemo.script > other.script
cp windemo-final.png other-final.png
out=$("$bin/guikit-replay" "$bin/windemo" other.script 2>&1) && fail "another exit code matched: $out"
grep -q "the replay ended with exit code 0, the recording with 1" <<< "$out" || fail "exit code: $out"

# --compare on what is not a picture says what it is.
echo "not a picture" > text.png
head -c 100 windemo-final.png > cut.png
for case in "text.png:text.png is not a PNG picture" "cut.png:cut.png is a PNG picture that cannot be read" \
  "gone.png:no expected picture gone.png"; do
  file=${case%%:*} message=${case#*:}
  out=$("$bin/guikit-replay" --compare "$file" windemo-final.png 2>&1) && fail "$file compared: $out"
  grep -qF "$message" <<< "$out" || fail "$file: $out"
done
out=$("$bin/guikit-replay" --compare windemo-final.png text.png 2>&1) && fail "text.png compared: $out"
grep -qF "text.png is not a PNG picture" <<< "$out" || fail "text.png as the actual one: $out"

echo "PASS: guikit-replay matches, counts and boxes the changed pixels, keeps the actual picture in the build tree until it matches, accepts, checks the exit code, says what is not a PNG"

#!/usr/bin/env python3
"""Compiles every C++ block of a Markdown guide, so that a snippet cannot
drift from the headers.

A block that defines guikit::ProgramMain is a complete program and compiles
as it is. Any other block compiles after the toolkit's public headers, at
namespace scope, unless its first line says where it stands:

  // In a window type's member function, with: DECLARATIONS
      the block is the body of a member function of a type derived from
      guikit::Window whose members are the declarations (C++ separated by
      semicolons; "with: ..." may be left out);
  // In a function, with: DECLARATIONS
      the block is the body of a function, after the declarations;
  // Not compiled: REASON
      the block is left out, for the reason given.

Usage: guide_snippets.py --cxx CXX --root SOURCE_ROOT GUIDE.md
Prints each block's line and what became of it; the exit code is 1 when a
block does not compile or no block compiled at all.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

MEMBER = re.compile(r"^// In a window type's member function(?:, with: (.*))?$")
FUNCTION = re.compile(r"^// In a function(?:, with: (.*))?$")
SKIPPED = re.compile(r"^// Not compiled: (.+)$")


def blocks(text):
    """(first line number, code) of each ```cpp block."""
    found, code, start = [], None, 0
    for number, line in enumerate(text.splitlines(), 1):
        if code is None and line.strip() == "```cpp":
            code, start = [], number + 1
        elif code is not None and line.strip() == "```":
            found.append((start, "\n".join(code) + "\n"))
            code = None
        elif code is not None:
            code.append(line)
    return found


def declarations(text):
    return "".join(part.strip() + ";\n" for part in (text or "").split(";") if part.strip())


def program(code, headers):
    """The source to compile for a block, or (None, reason) to leave it out."""
    first = code.splitlines()[0] if code.strip() else ""
    if SKIPPED.match(first):
        return None, SKIPPED.match(first).group(1)
    if "ProgramMain" in code:
        return code, "a complete program"
    prelude = "".join('#include "%s"\n' % h for h in headers) + "#include <cstdint>\n"
    member = MEMBER.match(first)
    if member:
        return (prelude + "struct GuideWindow : guikit::Window {\n  void Snippet();\n" +
                declarations(member.group(1)) + "};\nvoid GuideWindow::Snippet() {\n" + code +
                "}\n"), "in a window type's member function"
    function = FUNCTION.match(first)
    if function:
        return (prelude + "void Snippet() {\n" + declarations(function.group(1)) + code + "}\n",
                "in a function")
    return prelude + code, "at namespace scope"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("guide")
    args = parser.parse_args()
    headers = sorted(os.path.relpath(h, args.root) for folder in ("core", "controls")
                     for h in glob.glob(os.path.join(args.root, "guikit", folder, "*.h")))
    text = open(args.guide, encoding="utf-8").read()
    compiled = failed = 0
    with tempfile.TemporaryDirectory() as work:
        for line, code in blocks(text):
            source, what = program(code, headers)
            if source is None:
                print("%s:%d: not compiled: %s" % (args.guide, line, what))
                continue
            path = os.path.join(work, "block%d.cpp" % line)
            with open(path, "w", encoding="utf-8") as out:
                out.write(source)
            run = subprocess.run([args.cxx, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra",
                                  "-Werror", "-Wno-unused-variable", "-Wno-unused-but-set-variable",
                                  "-I", args.root, path],
                                 capture_output=True, text=True, check=False)
            if run.returncode == 0:
                compiled += 1
                print("%s:%d: compiles (%s)" % (args.guide, line, what))
            else:
                failed += 1
                print("%s:%d: does not compile (%s):\n%s" % (args.guide, line, what,
                                                              run.stderr[:3000]))
    print("%d blocks compiled, %d failed" % (compiled, failed))
    return 1 if failed or compiled == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

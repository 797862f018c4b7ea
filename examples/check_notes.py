#!/usr/bin/env python3
"""Checks the picture notes.script takes of the notes example.

The facts are those of the window the example builds: placed at (170, 120),
300 wide with a body 180 high, so its outer rectangle is (170, 120)-(470, 317);
colour numbers of the 16-colour palette (0 black, 1 blue, 7 light grey,
15 white). Usage: check_notes.py notes.png
"""
import sys

from picture_check import PictureCheck

BLACK, BLUE, GREY, WHITE = 0, 1, 7, 15


def main():
    check = PictureCheck(sys.argv[1])
    expect, colours_in = check.expect, check.colours_in

    expect("the frame's top-left corner", 170, 120, WHITE)
    expect("the frame's top edge", 300, 120, WHITE)
    expect("the frame's left edge", 170, 250, WHITE)
    expect("the frame's right edge", 470, 250, BLACK)
    expect("the frame's bottom edge", 300, 317, BLACK)
    expect("the title bar's top line", 300, 122, BLACK)
    expect("the title bar", 400, 130, BLUE)
    expect("the title bar's bottom line", 300, 139, BLACK)
    expect("the body right of the list", 420, 250, GREY)
    expect("the body below the list", 300, 310, GREY)
    # The title "Notes" in white from x = 174, eight pixels a character.
    if WHITE not in colours_in(174, 126, 213, 133):
        check.fail("the title bar shows no white title text")
    # After each Add the input line is empty again and keeps the focus: its
    # inside is white but for the black block cursor in its first cell,
    # (188, 158)-(195, 165).
    if colours_in(188, 158, 195, 165) != {BLACK}:
        check.fail("the input line shows no cursor in its first cell")
    if colours_in(196, 154, 330, 170) != {WHITE} or colours_in(186, 154, 187, 170) != {WHITE} or colours_in(188, 154, 195, 157) != {WHITE}:
        check.fail("the input line is not empty")
    # Rows of the list 15 pixels apart from y = 184; text from x = 188.
    # "bread", added last, is in the first row, "milk" in the second.
    if BLACK not in colours_in(188, 185, 227, 191):
        check.fail("the list's first row shows no text")
    if BLACK not in colours_in(188, 200, 219, 206):
        check.fail("the list's second row shows no text")
    if colours_in(188, 215, 370, 296) != {WHITE}:
        check.fail("the list shows more than two rows")

    check.finish("the notes window with two notes")


if __name__ == "__main__":
    main()

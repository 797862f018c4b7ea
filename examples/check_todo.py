#!/usr/bin/env python3
"""Checks the picture todo.script takes of the to-do example.

The facts are those of the window the example builds: placed at (170, 100),
300 wide with a body 200 high, so its outer rectangle is (170, 100)-(470, 317);
colour numbers of the 16-colour palette (0 black, 1 blue, 7 light grey,
15 white). Characters are 8 pixels wide. Usage: check_todo.py todo.png
"""
import sys

from picture_check import PictureCheck

BLACK, BLUE, GREY, WHITE = 0, 1, 7, 15


def main():
    check = PictureCheck(sys.argv[1])
    expect, colours_in = check.expect, check.colours_in

    expect("the frame's top-left corner", 170, 100, WHITE)
    expect("the frame's left edge", 170, 250, WHITE)
    expect("the frame's right edge", 470, 250, BLACK)
    expect("the frame's bottom edge", 300, 317, BLACK)
    expect("the title bar", 400, 110, BLUE)
    expect("the menu bar", 400, 130, GREY)
    expect("the body right of the list", 420, 250, GREY)
    # "Tareas" in white on the title bar, "Archivo" in black on the menu bar.
    if WHITE not in colours_in(174, 106, 221, 112):
        check.fail("the title bar shows no white title text")
    if BLACK not in colours_in(178, 129, 233, 135):
        check.fail("the menu bar shows no caption")
    # After "Borrar" the input line has the focus again and is empty: its
    # inside is white but for the black block cursor in its first cell,
    # (188, 158)-(195, 165).
    if colours_in(188, 158, 195, 165) != {BLACK}:
        check.fail("the input line shows no cursor in its first cell")
    if colours_in(196, 154, 360, 170) != {WHITE} or colours_in(186, 154, 187, 170) != {WHITE}:
        check.fail("the input line is not empty")
    # The list's rows are 15 pixels apart from y = 184, text from x = 188;
    # the newest task is on top. Left are "Regar las plantas" (17
    # characters, up to x = 323) and "Comprar pan" (11 characters, up to
    # x = 275): "Llamar a Luis", the second row, was taken out.
    if BLACK not in colours_in(300, 184, 323, 191):
        check.fail("the first row does not show a 17-character task")
    if BLACK not in colours_in(188, 199, 275, 206):
        check.fail("the second row shows no text")
    if colours_in(280, 199, 362, 207) != {WHITE}:
        check.fail("the second row shows a task longer than 11 characters")
    if colours_in(185, 213, 362, 310) != {WHITE}:
        check.fail("the list shows more than two rows")
    # The list lost the focus to the input line: no blue selection bar.
    if BLUE in colours_in(185, 183, 362, 310):
        check.fail("the list still shows the selection bar")

    check.finish("the to-do window with two tasks left")


main()

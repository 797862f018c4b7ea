// The page's handling of browser events before the driver sees them, by
// tables: which key presses the browser must not act on, the layout's letter
// on a key, picture pixels under CSS points, button changes.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const input = require('../../web/dom_input.js');

function Key(key, code, modifiers = {}) {
  return { key, code, ctrlKey: false, altKey: false, shiftKey: false, altGraph: false, ...modifiers,
           getModifierState(name) { return name === 'AltGraph' && this.altGraph; } };
}

test('named PC keys and Ctrl or Alt combinations are kept from the browser, typing is not', () => {
  const cases = [
    [Key('Tab', 'Tab'), true],
    [Key('Backspace', 'Backspace'), true],
    [Key('F5', 'F5'), true],
    [Key('ArrowLeft', 'ArrowLeft'), true],
    [Key('Escape', 'Escape'), true],
    [Key('Alt', 'AltLeft', { altKey: true }), true],
    [Key('q', 'KeyQ', { altKey: true }), true],
    [Key('f', 'KeyF', { ctrlKey: true }), true],
    [Key('a', 'KeyA'), false],
    [Key('A', 'KeyA', { shiftKey: true }), false],
    [Key(' ', 'Space'), false],
    [Key('Dead', 'BracketLeft'), false],
    [Key('Control', 'ControlLeft', { ctrlKey: true }), false],
    [Key('Shift', 'ShiftLeft', { shiftKey: true }), false],
    // AltGr types characters, even where the system reports Ctrl and Alt.
    [Key('@', 'KeyQ', { ctrlKey: true, altKey: true, altGraph: true }), false],
  ];
  for (const [event, kept] of cases) {
    assert.equal(input.KeepFromBrowser(event), kept, `${event.key} ${event.code}`);
  }
});

test('the layout letter is the key\'s letter in lower case, or none', () => {
  const cases = [['a', 'a'], ['Z', 'z'], ['é', ''], ['1', ''], ['Enter', ''], ['Dead', ''], [undefined, '']];
  for (const [key, letter] of cases) assert.equal(input.LayoutLetter({ key }), letter, String(key));
});

test('CSS points map to picture pixels at any size and offset', () => {
  const cases = [
    // rect, point, pixel
    [{ left: 0, top: 0, width: 640, height: 480 }, [0, 0], [0, 0]],
    [{ left: 0, top: 0, width: 640, height: 480 }, [639.9, 479.9], [639, 479]],
    [{ left: 60, top: 12, width: 1280, height: 960 }, [60 + 201, 12 + 151], [100, 75]],
    [{ left: 60, top: 12, width: 1280, height: 960 }, [60 + 200.9, 12 + 150.9], [100, 75]],
    [{ left: 47, top: 12, width: 906.5, height: 679.875 }, [47 + 906.5 * (320.5 / 640), 12 + 679.875 * (240.5 / 480)], [320, 240]],
    // Outside the picture: the driver keeps such points on the screen.
    [{ left: 10, top: 10, width: 640, height: 480 }, [5, 700], [-5, 690]],
  ];
  for (const [rect, [x, y], expected] of cases) {
    const at = input.PicturePoint(x, y, rect, 640, 480);
    assert.deepEqual([at.x, at.y], expected, JSON.stringify([rect, x, y]));
  }
});

test('button changes come in the order left, right, middle', () => {
  const cases = [
    [0, 1, [{ button: 'left', down: true }]],
    [1, 0, [{ button: 'left', down: false }]],
    [1, 3, [{ button: 'right', down: true }]],
    [0, 7, [{ button: 'left', down: true }, { button: 'right', down: true }, { button: 'middle', down: true }]],
    [5, 2, [{ button: 'left', down: false }, { button: 'right', down: true }, { button: 'middle', down: false }]],
    [2, 2, []],
  ];
  for (const [before, after, changes] of cases) {
    assert.deepEqual(input.ButtonChanges(before, after), changes, `${before} -> ${after}`);
  }
});

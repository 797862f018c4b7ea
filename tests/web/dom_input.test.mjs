// The page's handling of browser events before the driver sees them, by
// tables: which key presses belong to the browser and which it must not act
// on, the layout's letter on a key, picture pixels under CSS points, button
// changes, and where the picture goes on the page.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const input = require('../../web/dom_input.js');

function Key(key, code, modifiers = {}) {
  return { key, code, ctrlKey: false, altKey: false, shiftKey: false, altGraph: false, ...modifiers,
           getModifierState(name) { return name === 'AltGraph' && this.altGraph; } };
}

test('named PC keys and Ctrl or Alt combinations are kept from the browser, typing and the browser\'s keys are not', () => {
  const cases = [
    [Key('Tab', 'Tab'), true],
    [Key('Tab', 'Tab', { shiftKey: true }), true],
    [Key('Backspace', 'Backspace'), true],
    [Key('Enter', 'Enter'), true],
    [Key('F1', 'F1'), true],
    [Key('F10', 'F10'), true],
    [Key('ArrowLeft', 'ArrowLeft'), true],
    [Key('PageDown', 'PageDown'), true],
    [Key('Escape', 'Escape'), true],
    [Key('Alt', 'AltLeft', { altKey: true }), true],
    [Key('q', 'KeyQ', { altKey: true }), true],
    [Key('d', 'KeyD', { altKey: true }), true],
    [Key('ArrowLeft', 'ArrowLeft', { altKey: true }), true],
    [Key('s', 'KeyS', { ctrlKey: true }), true],
    [Key('r', 'KeyR', { ctrlKey: true, altKey: true }), true],
    // The browser's own keys.
    [Key('F5', 'F5'), false],
    [Key('F12', 'F12'), false],
    [Key('f', 'KeyF', { ctrlKey: true }), false],
    [Key('r', 'KeyR', { ctrlKey: true }), false],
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

test('reload, zoom, developer tools, the address bar, find, tabs and closing belong to the browser', () => {
  const ctrl = { ctrlKey: true };
  const ctrlShift = { ctrlKey: true, shiftKey: true };
  const cases = [
    [Key('F5', 'F5'), true],
    [Key('F5', 'F5', ctrl), true],
    [Key('F11', 'F11'), true],
    [Key('F12', 'F12'), true],
    [Key('r', 'KeyR', ctrl), true],
    [Key('R', 'KeyR', ctrlShift), true],
    [Key('=', 'Equal', ctrl), true],
    [Key('+', 'Equal', ctrlShift), true],
    [Key('-', 'Minus', ctrl), true],
    [Key('0', 'Digit0', ctrl), true],
    [Key('+', 'NumpadAdd', ctrl), true],
    [Key('I', 'KeyI', ctrlShift), true],
    [Key('J', 'KeyJ', ctrlShift), true],
    [Key('l', 'KeyL', ctrl), true],
    [Key('f', 'KeyF', ctrl), true],
    [Key('Tab', 'Tab', ctrl), true],
    [Key('Tab', 'Tab', ctrlShift), true],
    [Key('PageUp', 'PageUp', ctrl), true],
    [Key('PageDown', 'PageDown', ctrl), true],
    [Key('w', 'KeyW', ctrl), true],
    // The layout's letter counts: Ctrl with the key that types r.
    [Key('r', 'KeyO', ctrl), true],
    // The program's.
    [Key('F1', 'F1'), false],
    [Key('F10', 'F10'), false],
    [Key('i', 'KeyI', ctrl), false],
    [Key('L', 'KeyL', ctrlShift), false],
    [Key('x', 'KeyX', ctrl), false],
    [Key('r', 'KeyR'), false],
    [Key('d', 'KeyD', { altKey: true }), false],
    [Key('Tab', 'Tab'), false],
    [Key('Escape', 'Escape'), false],
    [Key('PageDown', 'PageDown'), false],
    [Key('r', 'KeyR', { ctrlKey: true, altKey: true }), false],
    [Key('@', 'KeyQ', { ctrlKey: true, altKey: true, altGraph: true }), false],
  ];
  for (const [event, browser] of cases) {
    assert.equal(input.BrowserKey(event), browser,
                 `${event.ctrlKey ? 'Ctrl+' : ''}${event.shiftKey ? 'Shift+' : ''}${event.altKey ? 'Alt+' : ''}${event.key} ${event.code}`);
  }
});

test('the layout letter is the key\'s letter in lower case, or none', () => {
  const cases = [['a', 'a'], ['Z', 'z'], ['é', ''], ['1', ''], ['Enter', ''], ['Dead', ''], [undefined, '']];
  for (const [key, letter] of cases) assert.equal(input.LayoutLetter({ key }), letter, String(key));
});

test('Ctrl+V by the layout\'s letter is left to the browser\'s paste, other keys are not', () => {
  const cases = [
    [Key('v', 'KeyV', { ctrlKey: true }), true],
    [Key('V', 'KeyV', { ctrlKey: true, shiftKey: true }), true],
    [Key('v', 'KeyB', { ctrlKey: true }), true],  // a layout with V where QWERTY has B
    [Key('v', 'KeyV'), false],
    [Key('c', 'KeyC', { ctrlKey: true }), false],
    [Key('v', 'KeyV', { ctrlKey: true, altKey: true }), false],
    [Key('v', 'KeyV', { metaKey: true }), false],
  ];
  for (const [event, paste] of cases) {
    assert.equal(input.PasteKey(event), paste, `${event.ctrlKey ? 'Ctrl+' : ''}${event.altKey ? 'Alt+' : ''}${event.key} ${event.code}`);
  }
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

test('edges snap to a whole device pixel that the layout holds exactly', () => {
  const cases = [
    // css, ratio, snapped
    [12, 1, 12],
    [12.4, 1, 12],
    [73.3, 1.5, 74], // 110 device pixels: 73.33 is not a 1/64 of a CSS pixel; 111 is
    [256.33, 1.5, 256],
    [0.333, 3, 0],
    [10, 2, 10],
    [10.25, 2, 10.5],
  ];
  for (const [css, ratio, snapped] of cases) {
    const at = input.SnapToDevice(css, ratio);
    assert.equal(at, snapped, `${css} at ${ratio}`);
    assert.equal(Number.isInteger(at * ratio) && Number.isInteger(at * 64), true);
  }
});

test('the picture takes the largest whole scale that fits, spans a portrait screen, and smooths below one', () => {
  const cases = [
    // area, ratio, options, box { left, top, width, height, scale, smooth }
    // Full screen at 1920x1080 and 1366x768: centred, twice and once.
    [[0, 0, 1920, 1080], 1, { centre: true }, [320, 60, 1280, 960, 2, false]],
    [[0, 0, 1366, 768], 1, { centre: true }, [363, 144, 640, 480, 1, false]],
    // Full screen at 1.5: 2880x1620 device pixels hold 3 a pixel.
    [[0, 0, 1920, 1080], 1.5, { centre: true }, [320, 60, 1280, 960, 3, false]],
    // Full screen smaller than the picture: as large as fits.
    [[0, 0, 400, 300], 1, { centre: true }, [0, 0, 400, 300, 0.625, true]],
    // On the page: across the top, the left edge on a whole device pixel.
    [[12, 12, 1361, 980], 1, {}, [53, 12, 1280, 960, 2, false]],
    [[12, 12, 1327, 648], 1.5, {}, [248, 12, 1280 / 1.5, 640, 2, false]],
    [[12, 12, 961, 680], 1.5, {}, [66, 12, 1280 / 1.5, 640, 2, false]],
    // A phone in portrait: spans the width (1168 of 1170 device pixels at
    // ratio 3, a width that divides by 4), smoothed below one device pixel.
    [[0, 4, 390, 840], 3, { spanWidth: true }, [0, 4, 1168 / 3, 292, 1.825, false]],
    [[0, 4, 390, 840], 1, { spanWidth: true }, [1, 4, 388, 291, 388 / 640, true]],
    // A tall screen with room for two device pixels a pixel keeps them.
    [[0, 4, 768, 1020], 2, { spanWidth: true }, [64, 4, 640, 480, 2, false]],
    // A phone on its side: twice, its whole height.
    [[12, 12, 820, 366], 3, {}, [209, 12, 1280 / 3, 320, 2, false]],
  ];
  for (const [[left, top, width, height], ratio, options, expected] of cases) {
    const box = input.PictureBox({ left, top, width, height }, ratio, 640, 480, options);
    const seen = [box.left, box.top, box.width, box.height, box.scale, box.smooth];
    for (let i = 0; i < 4; ++i) {
      assert.ok(Math.abs(seen[i] - expected[i]) < 1e-9,
                `${JSON.stringify([left, top, width, height, ratio, options])}: ${JSON.stringify(seen)}`);
    }
    assert.equal(box.scale, expected[4]);
    assert.equal(box.smooth, expected[5]);
  }
});

test('wheel events give whole notches towards the user, keeping what is left of one for the next', () => {
  const cases = [
    // deltaY, deltaMode, rest before, notches, rest after
    [100, 0, 0, 1, 0],
    [-100, 0, 0, -1, 0],
    [300, 0, 0, 3, 0],
    [3, 1, 0, 1, 0],
    [-6, 1, 0, -2, 0],
    [1, 2, 0, 1, 0],
    [40, 0, 0, 0, 0.4],
    [60, 0, 0.4, 1, 0],
    [-40, 0, 0.4, 0, 0],
  ];
  for (const [deltaY, deltaMode, rest, notches, left] of cases) {
    const turn = input.WheelNotches(deltaY, deltaMode, rest);
    assert.equal(turn.notches, notches, `${deltaY} in mode ${deltaMode} after ${rest}`);
    assert.ok(Math.abs(turn.rest - left) < 1e-9, `${deltaY} in mode ${deltaMode} after ${rest}`);
  }
});

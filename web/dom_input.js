// What the page does with the browser's keyboard and pointer events before
// the canvas driver translates them: which key presses to keep from the
// browser, the layout's letter on a key, and pointer positions and button
// changes in picture pixels. Plain characters never come from key presses:
// they arrive as text from the focused text field, so that dead keys, input
// methods and layouts give what they type.
'use strict';

(function (exports) {
  // Keys that mean something on the PC keyboard and something else to the
  // browser (moving the focus, going back, finding, ...).
  const kPcKeys = new Set([
    'Enter', 'Escape', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
    'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'Alt',
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12',
  ]);

  function AltGraph(e) {
    return typeof e.getModifierState === 'function' && e.getModifierState('AltGraph');
  }

  // True when the browser must not act on the key press: a named PC key, or
  // any key with Ctrl or Alt (not AltGr, which types characters).
  function KeepFromBrowser(e) {
    if (kPcKeys.has(e.key)) return true;
    if (AltGraph(e)) return false;
    return (e.ctrlKey || e.altKey) && !['Control', 'Shift', 'Meta'].includes(e.key);
  }

  // The letter 'a'-'z' the layout puts on the key, or '' for none.
  function LayoutLetter(e) {
    return typeof e.key === 'string' && /^[a-zA-Z]$/.test(e.key) ? e.key.toLowerCase() : '';
  }

  // The picture pixel under a point given in CSS pixels, for a canvas of
  // width x height picture pixels shown in rect (its bounding box in CSS
  // pixels), whatever its size on the page and the device's pixel ratio.
  function PicturePoint(clientX, clientY, rect, width, height) {
    const x = Math.floor(((clientX - rect.left) * width) / rect.width);
    const y = Math.floor(((clientY - rect.top) * height) / rect.height);
    return { x, y };
  }

  // The button changes between two states of the buttons held (the
  // browser's bit mask: 1 left, 2 right, 4 middle), in the order left,
  // right, middle.
  function ButtonChanges(before, after) {
    const changes = [];
    for (const [bit, button] of [[1, 'left'], [2, 'right'], [4, 'middle']]) {
      if ((before & bit) !== (after & bit)) changes.push({ button, down: (after & bit) !== 0 });
    }
    return changes;
  }

  exports.KeepFromBrowser = KeepFromBrowser;
  exports.LayoutLetter = LayoutLetter;
  exports.PicturePoint = PicturePoint;
  exports.ButtonChanges = ButtonChanges;
})(typeof module !== 'undefined' ? module.exports : (globalThis.guikitDomInput = {}));

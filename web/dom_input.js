// What the page does with the browser's keyboard and pointer events before
// the canvas driver translates them: which key presses belong to the
// browser and which to keep from it, the layout's letter on a key, pointer
// positions and button changes in picture pixels, and where on the page the
// picture goes. Plain characters never come from key presses: they arrive
// as text from the focused text field, so that dead keys, input methods,
// on-screen keyboards and layouts give what they type.
'use strict';

(function (exports) {
  // Keys that mean something on the PC keyboard and something else to the
  // browser (moving the focus, going back, scrolling, ...).
  const kPcKeys = new Set([
    'Enter', 'Escape', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
    'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'Alt',
    'F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10',
  ]);

  // The browser's own keys, which reach it whatever the program: reload,
  // the browser's full screen, developer tools (F5, F11, F12, with any
  // modifiers), and with Ctrl (and Shift or not): reload (R), the address
  // bar (L), find (F), closing the tab (W), a new tab or window (T, N),
  // developer tools (Shift+I, J, C), zoom (=, +, -, 0, on the keys or the
  // keypad), switching tabs (Tab, PgUp, PgDn). Alt combinations are the
  // program's.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);
  const kCtrlLetters = new Set(['r', 'l', 'f', 'w', 't', 'n']);
  const kCtrlShiftLetters = new Set(['r', 'w', 't', 'n', 'i', 'j', 'c']);
  const kZoomKeys = new Set(['=', '+', '-', '_', '0']);
  const kZoomCodes = new Set(['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0']);
  const kCtrlNamedKeys = new Set(['Tab', 'PageUp', 'PageDown']);

  function AltGraph(e) {
    return typeof e.getModifierState === 'function' && e.getModifierState('AltGraph');
  }

  // True when the key press belongs to the browser: the page neither stops
  // it nor hands it to the program.
  function BrowserKey(e) {
    if (kBrowserKeys.has(e.key)) return true;
    if (!e.ctrlKey || e.altKey || AltGraph(e)) return false;
    if (kCtrlNamedKeys.has(e.key)) return true;
    if (kZoomKeys.has(e.key) || kZoomCodes.has(e.code)) return true;
    return (e.shiftKey ? kCtrlShiftLetters : kCtrlLetters).has(LayoutLetter(e));
  }

  // True when the browser must not act on the key press: a named PC key, or
  // any key with Ctrl or Alt (not AltGr, which types characters), unless it
  // is one of the browser's own.
  function KeepFromBrowser(e) {
    if (BrowserKey(e)) return false;
    if (kPcKeys.has(e.key)) return true;
    if (AltGraph(e)) return false;
    return (e.ctrlKey || e.altKey) && !['Control', 'Shift', 'Meta'].includes(e.key);
  }

  // Ctrl+V: the browser is left to fire its paste event, which brings the
  // clipboard's text; the key goes to the program after it.
  function PasteKey(e) {
    return e.ctrlKey && !e.altKey && !e.metaKey && LayoutLetter(e) === 'v';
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

  // A length in CSS pixels near css that puts an edge on a whole device
  // pixel and that the browser's layout, which counts in 1/64 of a CSS
  // pixel, holds exactly (at ratio 1.5 only every third device pixel is
  // such a length).
  function SnapToDevice(css, ratio) {
    const device = Math.round(css * ratio);
    for (let step = 0; step < 64; ++step) {
      for (const k of [device + step, device - step]) {
        const units = (k / ratio) * 64;
        if (Math.abs(units - Math.round(units)) < 1e-6) return k / ratio;
      }
    }
    return device / ratio;
  }

  // Where the picture (width x height picture pixels) goes in an area of the
  // page ({ left, top, width, height } in CSS pixels) at a device pixel
  // ratio: at the largest whole number of device pixels a picture pixel that
  // fits, centred across (and down too when centre is set), its corner on a
  // whole device pixel. With spanWidth (a screen in portrait) and less than
  // two device pixels a picture pixel, it spans the width instead, each
  // picture pixel one or two device pixels wide; where not even one fits, it
  // takes the largest size that fits, smoothed (smooth) so that text stays
  // legible rather than losing rows and columns. Gives its box in CSS pixels
  // and its scale in device pixels a picture pixel.
  function PictureBox(area, ratio, width, height, { centre = false, spanWidth = false } = {}) {
    const fit = Math.min((area.width * ratio) / width, (area.height * ratio) / height);
    let scale;
    if (fit >= 1 && !(spanWidth && fit < 2)) {
      scale = Math.floor(fit);
    } else {
      // A device width that divides by 4, so that the height is whole too.
      const device = Math.max(Math.floor((fit * width) / 4) * 4, Math.round(160 * ratio));
      scale = device / width;
    }
    const box = { width: (scale * width) / ratio, height: (scale * height) / ratio };
    box.left = SnapToDevice(area.left + (area.width - box.width) / 2, ratio);
    box.top = SnapToDevice(centre ? area.top + (area.height - box.height) / 2 : area.top, ratio);
    box.scale = scale;
    box.smooth = scale < 1;
    return box;
  }

  // The wheel's notches in a wheel event, turned towards the user positive:
  // a notch is 100 CSS pixels, 3 lines or a page; what is left of a notch
  // (a touchpad's small steps) is kept in rest for the next event. Gives
  // { notches, rest }.
  function WheelNotches(deltaY, deltaMode, rest) {
    const unit = deltaMode === 1 ? 3 : deltaMode === 2 ? 1 : 100;
    const total = rest + deltaY / unit;
    const notches = Math.trunc(total);
    return { notches, rest: total - notches };
  }

  exports.WheelNotches = WheelNotches;
  exports.BrowserKey = BrowserKey;
  exports.KeepFromBrowser = KeepFromBrowser;
  exports.SnapToDevice = SnapToDevice;
  exports.PictureBox = PictureBox;
  exports.LayoutLetter = LayoutLetter;
  exports.PasteKey = PasteKey;
  exports.PicturePoint = PicturePoint;
  exports.ButtonChanges = ButtonChanges;
})(typeof module !== 'undefined' ? module.exports : (globalThis.guikitDomInput = {}));

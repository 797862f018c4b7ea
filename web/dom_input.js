// Turns the browser's keyboard and pointer events into the changes the
// canvas driver hands to the machine: a named key or a Ctrl/Alt character
// (with the modifier that counts), typed text, pointer moves and button
// changes in picture pixels. Plain characters never come from key events:
// they arrive as text from the focused text field, so that dead keys, input
// methods and layouts give what they type.
'use strict';

(function (exports) {
  // The browser's names of the keys that have names on the PC keyboard.
  const kNamedKeys = {
    Enter: 'Enter', Escape: 'Esc', Tab: 'Tab', Backspace: 'Backspace',
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
    F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6',
    F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10', F11: 'F11', F12: 'F12',
  };

  // The character each physical key of the main block types on a US
  // keyboard: Alt combinations go by the physical key, whatever the layout.
  const kCodeChars = {
    Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\',
    Semicolon: ';', Quote: "'", Backquote: '`', Comma: ',', Period: '.', Slash: '/',
  };

  function CharOfCode(code) {
    if (/^Key[A-Z]$/.test(code)) return code.charAt(3).toLowerCase();
    if (/^Digit[0-9]$/.test(code)) return code.charAt(5);
    return Object.prototype.hasOwnProperty.call(kCodeChars, code) ? kCodeChars[code] : null;
  }

  // The one modifier that counts, as the BIOS sees it: Alt over Ctrl over
  // Shift. AltGr (reported as Ctrl and Alt on some systems) types characters
  // and is no modifier here.
  function ModifierOf(e) {
    const altGr = typeof e.getModifierState === 'function' && e.getModifierState('AltGraph');
    if (e.altKey && !altGr) return 'Alt';
    if (e.ctrlKey && !altGr) return 'Ctrl';
    if (e.shiftKey) return 'Shift';
    return '';
  }

  // Alt and the keypad's digits type a character by its code, given when
  // Alt comes up; state carries the digits between events.
  function NewKeyState() {
    return { altDigits: false, altCode: 0 };
  }

  // What a keydown gives: null for nothing (the key types text, or is a
  // modifier), or { name, modifier } for a named key, or { ch, modifier } for
  // a character key with Ctrl or Alt. handled tells the page to keep the
  // browser from acting on the key.
  function KeyDown(e, state) {
    if (e.key === 'Alt' && !e.repeat) {
      state.altDigits = false;
      state.altCode = 0;
    }
    const modifier = ModifierOf(e);
    const numpad = /^Numpad([0-9])$/.exec(e.code || '');
    if (numpad && modifier === 'Alt') {
      if (!e.repeat) {
        state.altCode = (state.altCode * 10 + Number(numpad[1])) % 256;
        state.altDigits = true;
      }
      return { handled: true, change: null };
    }
    const withCtrlOrAlt = modifier === 'Alt' || modifier === 'Ctrl';
    if (Object.prototype.hasOwnProperty.call(kNamedKeys, e.key)) {
      return { handled: true, change: { name: kNamedKeys[e.key], modifier } };
    }
    if (e.key === ' ' && withCtrlOrAlt) {
      return { handled: true, change: { name: 'Space', modifier } };
    }
    if (!withCtrlOrAlt) return { handled: false, change: null };
    let ch = CharOfCode(e.code || '');
    // Ctrl+letter follows the layout's letters where it has them.
    if (modifier === 'Ctrl' && typeof e.key === 'string' && /^[a-zA-Z]$/.test(e.key)) {
      ch = e.key.toLowerCase();
    }
    if (ch === null) return { handled: false, change: null };
    return { handled: true, change: { ch, modifier } };
  }

  // What a keyup gives: the character typed by Alt and keypad digits, when
  // Alt comes up after them; null otherwise.
  function KeyUp(e, state) {
    if (e.key !== 'Alt' || !state.altDigits) return null;
    const code = state.altCode;
    state.altDigits = false;
    state.altCode = 0;
    return code === 0 ? null : { code };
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

  exports.KeyDown = KeyDown;
  exports.KeyUp = KeyUp;
  exports.NewKeyState = NewKeyState;
  exports.PicturePoint = PicturePoint;
  exports.ButtonChanges = ButtonChanges;
})(typeof module !== 'undefined' ? module.exports : (globalThis.guikitDomInput = {}));

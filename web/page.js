// The page around one guikit program: the two stacked canvases (the screen,
// and the pointer above it), the hidden text field that takes the keyboard,
// the console strip, the queue of input for the canvas driver, and the line
// that tells how the program ended.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const input = globalThis.guikitDomInput;

  // Kinds of input as the canvas driver reads them.
  const Kind = { kMove: 1, kButton: 2, kKeyDown: 3, kKeyUp: 4, kText: 5, kFocusLost: 6 };
  const kButtons = { left: 0, right: 1, middle: 2 };

  const page = {
    program: '',
    queue: [],        // input not yet taken by the driver
    waiting: false,   // the program waits for input (or its deadline)
    ended: false,
    exitCode: null,
    frames: 0,
    firstFrameMs: null,
    wake: null,       // ends the driver's wait
    readLine: null,   // answers the console's wait for a line
    composing: false, // an input method is composing text in the field
    screen: null, pointer: null, keys: null, status: null, consoleText: null,
    consoleForm: null, consoleInput: null, pointerShape: null, pointerAt: null,
  };

  function Push(event) {
    if (page.ended) return;
    page.queue.push(event);
    if (page.wake) {
      const wake = page.wake;
      page.wake = null;
      wake();
    }
  }

  // Typed text, a character at a time, so that no piece is too long for the
  // driver to take.
  function PushText(text) {
    for (const c of text) Push({ kind: Kind.kText, text: c });
  }

  function SetStatus(text) {
    if (page.status) page.status.textContent = text;
  }

  // Where the program ends, however it ends.
  function Ended(text) {
    if (page.ended) return;
    page.ended = true;
    document.title = page.program + ': ' + text;
    SetStatus(page.program + ': ' + text);
    document.body.classList.add('ended');
    if (page.pointer) page.pointer.getContext('2d').clearRect(0, 0, kWidth, kHeight);
    OfferFinalShot();
  }

  // The final shot asked for in the address lands in the program's
  // in-memory files; the page offers it for download.
  function OfferFinalShot() {
    const name = new URLSearchParams(location.search).get('GUIKIT_FINAL_SHOT');
    if (!name || !globalThis.Module || !Module.FS) return;
    let bytes;
    try {
      bytes = Module.FS.readFile(name);
    } catch {
      return;
    }
    const link = document.createElement('a');
    link.id = 'final-shot';
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = name.replace(/^.*\//, '');
    link.textContent = 'final shot: ' + link.download;
    page.status.append(' \u2014 ', link);
  }

  function ConsoleLine(text, kind) {
    if (!page.consoleText) return;
    const line = document.createElement('div');
    line.textContent = text;
    if (kind) line.className = kind;
    page.consoleText.appendChild(line);
    page.consoleText.scrollTop = page.consoleText.scrollHeight;
  }

  // The text field holds one selected space: typing replaces it (and is
  // kept from the field), and a field with a selection shows no caret, whose
  // blinking would cost the page a repaint twice a second.
  function ResetKeys() {
    const keys = page.keys;
    if (keys.value !== ' ') keys.value = ' ';
    keys.setSelectionRange(0, 1);
  }

  function InstallInput() {
    const keys = page.keys;
    let buttons = 0;

    keys.addEventListener('keydown', (e) => {
      if (input.KeepFromBrowser(e)) e.preventDefault();
      if (e.isComposing || !e.code) return;
      const flags = (e.repeat ? 1 : 0) | (e.getModifierState('NumLock') ? 2 : 0);
      const letter = input.LayoutLetter(e);
      Push({ kind: Kind.kKeyDown, a: flags, b: letter ? letter.charCodeAt(0) : 0, text: e.code });
    });
    keys.addEventListener('keyup', (e) => {
      if (e.code) Push({ kind: Kind.kKeyUp, text: e.code });
    });
    keys.addEventListener('beforeinput', (e) => {
      if (e.inputType === 'insertText' && e.data && !e.isComposing) {
        e.preventDefault();
        PushText(e.data);
      } else if (e.inputType !== 'insertCompositionText' && e.cancelable) {
        e.preventDefault();
      }
    });
    keys.addEventListener('compositionstart', () => { page.composing = true; });
    keys.addEventListener('compositionend', (e) => {
      page.composing = false;
      if (e.data) PushText(e.data);
      ResetKeys();
    });
    keys.addEventListener('input', () => {
      if (!page.composing) ResetKeys();
    });
    keys.addEventListener('focus', ResetKeys);

    const surface = page.pointer;
    function Pointer(e) {
      const at = input.PicturePoint(e.clientX, e.clientY, page.screen.getBoundingClientRect(),
                                    kWidth, kHeight);
      Push({ kind: Kind.kMove, a: at.x, b: at.y });
      for (const change of input.ButtonChanges(buttons, e.buttons)) {
        Push({ kind: Kind.kButton, a: kButtons[change.button], b: change.down ? 1 : 0 });
      }
      buttons = e.buttons;
    }
    surface.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      surface.setPointerCapture(e.pointerId);
      if (!page.readLine) keys.focus({ preventScroll: true });
      Pointer(e);
    });
    surface.addEventListener('pointermove', Pointer);
    surface.addEventListener('pointerup', Pointer);
    surface.addEventListener('pointercancel', () => {
      buttons = 0;
      Push({ kind: Kind.kFocusLost });
    });
    surface.addEventListener('contextmenu', (e) => e.preventDefault());
    // Keys and buttons held count as let go when the keyboard goes elsewhere
    // (the console's prompt takes it while the program waits for a line).
    keys.addEventListener('blur', () => {
      if (page.readLine) return;
      buttons = 0;
      Push({ kind: Kind.kFocusLost });
    });
    window.addEventListener('blur', () => {
      buttons = 0;
      Push({ kind: Kind.kFocusLost });
    });
  }

  // The picture at the largest whole number of device pixels a pixel that
  // fits the window, so that every pixel shows the same size; where even one
  // does not fit, as large as fits.
  function FitScreen() {
    const stack = document.getElementById('stack');
    if (document.fullscreenElement === stack) {
      stack.style.width = '';
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(window.innerWidth - 24, ((window.innerHeight - 120) * kWidth) / kHeight);
    const whole = Math.floor((room * ratio) / kWidth);
    const width = whole >= 1 ? (whole * kWidth) / ratio : Math.max(room, 160);
    stack.style.width = width + 'px';
  }

  function WatchSize() {
    FitScreen();
    window.addEventListener('resize', FitScreen);
    document.addEventListener('fullscreenchange', FitScreen);
    // A change of the pixel ratio (zoom, another display) shows as a resize
    // in most browsers, and always through this query.
    const Watch = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        FitScreen();
        Watch();
      }, { once: true });
    };
    Watch();
  }

  function Build(program) {
    page.program = program;
    document.title = program;
    const stack = document.getElementById('stack');
    page.screen = document.getElementById('screen');
    page.pointer = document.getElementById('pointer');
    page.keys = document.getElementById('keys');
    page.status = document.getElementById('status');
    page.consoleText = document.getElementById('console-text');
    page.consoleForm = document.getElementById('console-form');
    page.consoleInput = document.getElementById('console-input');
    for (const canvas of [page.screen, page.pointer]) {
      canvas.width = kWidth;
      canvas.height = kHeight;
    }
    stack.hidden = false;
    WatchSize();
    page.consoleForm.addEventListener('submit', (e) => {
      e.preventDefault();
      if (!page.readLine) return;
      const answer = page.readLine;
      page.readLine = null;
      const text = page.consoleInput.value;
      page.consoleInput.value = '';
      page.consoleForm.hidden = true;
      ConsoleLine(text, 'answer');
      page.keys.focus({ preventScroll: true });
      answer(text);
    });
    InstallInput();
    page.keys.focus({ preventScroll: true });
    SetStatus(program + ': loading');
  }

  // The driver's side, called from the program's JS library.
  const driver = {
    ToggleFullscreen() {
      const stack = document.getElementById('stack');
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (stack.requestFullscreen) stack.requestFullscreen().catch(() => {});
    },
    // True when the page has its canvases.
    OpenScreen() {
      if (!page.screen) return false;
      SetStatus(page.program + ': running');
      return true;
    },
    SetPointerShape(rgba, width, height) {
      page.pointerShape = new ImageData(new Uint8ClampedArray(rgba), width, height);
    },
    // The rows first..first+count-1 of the picture, 4 bytes a pixel.
    Present(rgba, first, count) {
      const image = new ImageData(new Uint8ClampedArray(rgba), kWidth, count);
      page.screen.getContext('2d').putImageData(image, 0, first);
      page.frames++;
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },
    // The pointer's picture at (x, y) from its hot spot, or none.
    ShowPointer(x, y, shown) {
      const context = page.pointer.getContext('2d');
      if (page.pointerAt) {
        context.clearRect(page.pointerAt.x, page.pointerAt.y, page.pointerShape.width,
                          page.pointerShape.height);
        page.pointerAt = null;
      }
      if (!shown || !page.pointerShape) return;
      context.putImageData(page.pointerShape, x, y);
      page.pointerAt = { x, y };
    },
    Next() {
      return page.queue.shift() || null;
    },
    // Calls done at the next input, or after ms.
    Wait(ms, done) {
      page.waiting = true;
      let timer = null;
      const finish = () => {
        page.waiting = false;
        clearTimeout(timer);
        page.wake = null;
        done();
      };
      if (page.queue.length !== 0) {
        setTimeout(finish, 0);
        return;
      }
      timer = setTimeout(finish, ms);
      page.wake = finish;
    },
    // Shows the console's prompt and calls done with the line typed there.
    ReadLine(done) {
      page.waiting = true;
      page.readLine = (text) => {
        page.waiting = false;
        done(text);
      };
      page.consoleForm.hidden = false;
      page.consoleInput.focus({ preventScroll: true });
    },
  };

  // What the tests and measures look at.
  function Settled() {
    return page.ended || (page.waiting && page.queue.length === 0);
  }

  globalThis.guikitPage = {
    driver,
    Settled,
    state: page,
    // Sets the page up for program and gives the emscripten Module.
    Start(program) {
      Build(program);
      globalThis.Module = {
        thisProgram: program,
        print: (text) => ConsoleLine(text, ''),
        printErr: (text) => ConsoleLine(text, 'error'),
        onExit: (code) => {
          page.exitCode = code;
          Ended('exit ' + code);
        },
        onAbort: (what) => Ended('stopped (' + what + ')'),
      };
    },
  };
})();

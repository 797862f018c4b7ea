// The page around one guikit program: the two stacked canvases (the screen,
// and the pointer above it) in the frame that goes full screen, the hidden
// text field that takes the keyboard, the console strip, the queue of input
// for the canvas driver, and the line that tells how the program ended.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const input = globalThis.guikitDomInput;

  // Kinds of input as the canvas driver reads them.
  const Kind = { kMove: 1, kButton: 2, kKeyDown: 3, kKeyUp: 4, kText: 5, kFocusLost: 6, kWheel: 7, kClipboard: 8 };
  const kButtons = { left: 0, right: 1, middle: 2 };
  // How to serve the pages, as the README says.
  const kServeCommand =
    'tools/setup.sh web && web/build.sh && python3 -m http.server -d build-web/web 8000';
  // How far a finger may move and still tap (CSS pixels).
  const kTapSlop = 10;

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
    waits: 0,         // the driver's waits for input, for the tests
    notOurs: new Set(), // codes of keys held whose press the program did not get
    touchFrom: null,  // where a finger touched the picture
    box: null,        // where the picture is, from PictureBox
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
    // The same address again starts the program anew.
    const again = document.createElement('a');
    again.id = 'run-again';
    again.href = location.href;
    again.textContent = 'run again';
    page.status.append(' \u2014 ', again);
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

  // A key pressed and let go, as an on-screen keyboard's editing gives it.
  function PushKey(code) {
    Push({ kind: Kind.kKeyDown, a: 0, b: 0, text: code });
    Push({ kind: Kind.kKeyUp, text: code });
  }

  // Keys go to the program while it runs, but for the browser's own (which
  // reach the browser and not the program) and, in full screen, Escape,
  // which leaves full screen. Once the program has ended, no key is
  // stopped.
  function InstallInput() {
    const keys = page.keys;
    let buttons = 0;

    keys.addEventListener('keydown', (e) => {
      if (page.ended) return;
      if (input.BrowserKey(e)) {
        page.notOurs.add(e.code);
        return;
      }
      if (e.key === 'Escape' && document.fullscreenElement) {
        e.preventDefault();
        page.notOurs.add(e.code);
        document.exitFullscreen().catch(() => {});
        return;
      }
      // A key with no code comes from an on-screen keyboard or an input
      // method; what it does arrives through the text field.
      if (e.isComposing || !e.code) return;
      const flags = (e.repeat ? 1 : 0) | (e.getModifierState('NumLock') ? 2 : 0);
      const letter = input.LayoutLetter(e);
      const down = { kind: Kind.kKeyDown, a: flags, b: letter ? letter.charCodeAt(0) : 0, text: e.code };
      if (input.PasteKey(e)) {
        // The paste event comes right after this one, with the text; a
        // browser that gives none still hands the key on.
        pasteKey = down;
        setTimeout(() => {
          if (pasteKey === down) {
            pasteKey = null;
            Push(down);
          }
        }, 0);
        return;
      }
      if (input.KeepFromBrowser(e)) e.preventDefault();
      Push(down);
    });
    let pasteKey = null;
    keys.addEventListener('paste', (e) => {
      if (page.ended) return;
      e.preventDefault();
      const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      // An input line holds 255 characters at most.
      Push({ kind: Kind.kClipboard, text: Array.from(text).slice(0, 255).join('') });
      if (pasteKey !== null) Push(pasteKey);
      pasteKey = null;
    });
    keys.addEventListener('keyup', (e) => {
      if (page.notOurs.delete(e.code)) return;
      if (e.code) Push({ kind: Kind.kKeyUp, text: e.code });
    });
    keys.addEventListener('beforeinput', (e) => {
      if (page.ended) return;
      if (e.inputType === 'insertText' && e.data && !e.isComposing) {
        e.preventDefault();
        PushText(e.data);
      } else if (e.inputType === 'deleteContentBackward' && !e.isComposing) {
        e.preventDefault();
        PushKey('Backspace');
      } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
        e.preventDefault();
        PushKey('Enter');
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
    // The mouse takes the keyboard when it presses; a finger when it lifts
    // from a tap, in the tap's user activation, so that a phone brings up
    // its on-screen keyboard (a drag does not).
    surface.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      surface.setPointerCapture(e.pointerId);
      if (e.pointerType === 'mouse') {
        if (!page.readLine) keys.focus({ preventScroll: true });
      } else {
        page.touchFrom = { x: e.clientX, y: e.clientY };
      }
      Pointer(e);
    });
    surface.addEventListener('pointermove', Pointer);
    // The wheel over the picture is the program's, not the page's scroll.
    let wheelRest = 0;
    surface.addEventListener('wheel', (e) => {
      if (page.ended) return;
      e.preventDefault();
      const turn = input.WheelNotches(e.deltaY, e.deltaMode, wheelRest);
      wheelRest = turn.rest;
      if (turn.notches !== 0) Push({ kind: Kind.kWheel, a: turn.notches, b: 0 });
    }, { passive: false });
    surface.addEventListener('pointerup', (e) => {
      Pointer(e);
      const from = page.touchFrom;
      page.touchFrom = null;
      if (e.pointerType === 'mouse' || !from || page.readLine || page.ended) return;
      if (Math.hypot(e.clientX - from.x, e.clientY - from.y) > kTapSlop) return;
      // A field that has the focus already brings the keyboard back only
      // when it takes the focus anew.
      if (document.activeElement === keys) keys.blur();
      keys.focus({ preventScroll: true });
    });
    surface.addEventListener('pointercancel', () => {
      buttons = 0;
      page.touchFrom = null;
      Push({ kind: Kind.kFocusLost });
    });
    surface.addEventListener('contextmenu', (e) => {
      if (!page.ended) e.preventDefault();
    });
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

  // Where the picture goes (input.PictureBox): in full screen, centred on
  // black at the largest whole scale that fits, as in the window; on the
  // page, across the top with room below for the status line and the
  // console where the window is tall enough; on a screen in portrait,
  // spanning the width.
  function FitScreen() {
    const frame = document.getElementById('frame');
    const stack = document.getElementById('stack');
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === frame;
    let area, options = {};
    if (full) {
      area = { left: 0, top: 0, width: frame.clientWidth, height: frame.clientHeight };
      options.centre = true;
    } else {
      const width = document.documentElement.clientWidth, height = window.innerHeight;
      if (height > width) {
        // Room above for the keyboard's outline.
        area = { left: 0, top: 4, width, height: height - 4 };
        options.spanWidth = true;
      } else {
        area = { left: 12, top: 12, width: width - 24, height: height - (height >= 600 ? 120 : 24) };
      }
    }
    const box = input.PictureBox(area, ratio, kWidth, kHeight, options);
    stack.style.left = box.left + 'px';
    stack.style.top = box.top + 'px';
    stack.style.width = box.width + 'px';
    stack.style.height = box.height + 'px';
    stack.classList.toggle('smooth', box.smooth);
    frame.style.height = full ? '' : box.top + box.height + 'px';
    page.box = box;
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
    page.frame = document.getElementById('frame');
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
      const frame = document.getElementById('frame');
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (frame.requestFullscreen) frame.requestFullscreen().catch(() => {});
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
    // Calls done at the next input, or after ms (with ms < 0, at the next
    // input alone).
    Wait(ms, done) {
      page.waiting = true;
      page.waits++;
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
      if (ms >= 0) timer = setTimeout(finish, ms);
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
    // Sets the page up for program and gives the emscripten Module. Opened
    // from disk, the page cannot fetch its program: it says how to serve it
    // and loads nothing.
    Start(program) {
      if (location.protocol === 'file:') {
        page.program = program;
        page.status = document.getElementById('status');
        document.body.classList.add('ended');
        SetStatus(`${program}: this page must be served over HTTP; opened from disk it cannot ` +
                  `load its program. From the repository: ${kServeCommand}, then open ` +
                  `http://localhost:8000/${program}.html (the README's "In the browser").`);
        globalThis.Module = { thisProgram: program, instantiateWasm: () => ({}) };
        return;
      }
      // The program's wasm compiles while the page is built and its JS
      // runs (started by the page's head); the JS then instantiates the
      // compiled module.
      const compiled = globalThis.guikitWasm ||
        WebAssembly.compileStreaming(fetch(program + '.wasm', { credentials: 'same-origin' }));
      Build(program);
      globalThis.Module = {
        thisProgram: program,
        instantiateWasm: (imports, receive) => {
          compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((error) => {
              ConsoleLine(`${program}.wasm: ${error}`, 'error');
              Ended('stopped (' + error + ')');
            });
          return {};
        },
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

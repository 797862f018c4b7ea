// The pages in Debian's Chromium, driven by real DOM mouse and keyboard
// events: each documentation script replayed by hand gives, on the `screen`
// canvas, the pictures the native headless driver writes for it, and the
// program's end in the page's title.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { LaunchChromium, ServeWebBuild } from './browser_support.mjs';
import {
  Differences, DocScript, kPalette, kPrograms, kWebBuild, PageLeftOut, NativeShots, ParseScript,
  ReadIndexedPng, RemoveDir, TempDir,
} from './support.mjs';

// Page sizes and pixel ratios: the picture at twice its size, at an odd
// scale on a 1.5 display, and near its own size on a 2x display.
const kViewports = [
  { width: 1400, height: 1100, deviceScaleFactor: 1 },
  { width: 1000, height: 800, deviceScaleFactor: 1.5 },
  { width: 700, height: 620, deviceScaleFactor: 2 },
];

let site, chromium, origin, browser;

before(async () => {
  site = await ServeWebBuild();
  origin = site.origin;
  chromium = await LaunchChromium();
  browser = chromium.browser;
});

after(async () => {
  if (chromium) await chromium.close();
  if (site) site.close();
});

// A program's page, loaded and waiting for input, with window.prompt
// counted (the console must never use it).
async function Open(program, viewport, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.promptCalls = 0;
    window.prompt = () => {
      window.promptCalls++;
      return '';
    };
  });
  await page.goto(`${origin}/${program}.html${query}`);
  await Settle(page);
  page.errors = errors;
  return page;
}

// Waits until the program has taken all the page's input and waits for
// more, or has ended.
async function Settle(page) {
  await page.waitForFunction(() => globalThis.guikitPage && guikitPage.Settled(),
                             { polling: 10, timeout: 20000 });
}

// The `screen` canvas as colour numbers.
async function Screen(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  const rgba = Buffer.from(base64, 'base64');
  const pixels = new Uint8Array(640 * 480);
  for (let i = 0; i < pixels.length; ++i) {
    const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    const color = kPalette.indexOf(rgb);
    assert.ok(color >= 0 && rgba[4 * i + 3] === 255,
              `pixel ${i % 640},${Math.floor(i / 640)} is #${rgb.toString(16)}, no colour of the 16`);
    pixels[i] = color;
  }
  return { width: 640, height: 480, pixels };
}

// The CSS point at the middle of a picture pixel.
async function PagePoint(page, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + ((x + 0.5) * rect.width) / 640, y: rect.top + ((y + 0.5) * rect.height) / 480 };
}

const kKeyNames = { Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
                    Right: 'ArrowRight', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert',
                    Del: 'Delete', Space: 'Space' };
const kModifierKeys = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };

// One keystroke of the script format, as a person types it: named keys
// and combinations as key presses, characters as text.
async function Key(page, name) {
  const combination = /^(Shift|Ctrl|Alt)-(.+)$/.exec(name);
  const modifier = combination ? kModifierKeys[combination[1]] : null;
  const key = combination ? combination[2] : name;
  if (modifier) await page.keyboard.down(modifier);
  if (kKeyNames[key] || /^(Enter|Tab|Backspace|Home|End|F\d+)$/.test(key)) {
    await page.keyboard.press(kKeyNames[key] || key);
  } else if ([...key].length === 1 && key.charCodeAt(0) < 128) {
    await page.keyboard.press(key.length === 1 && /[A-Z]/.test(key) && modifier ? key.toLowerCase() : key);
  } else {
    await page.keyboard.sendCharacter(key);
  }
  if (modifier) await page.keyboard.up(modifier);
}

// Replays the script's actions with real events, short presses, waiting
// after each until the program has taken it; checks each shot.
async function Replay(page, program, actions, expected) {
  for (const action of actions) {
    switch (action.kind) {
      case 'move': {
        const at = await PagePoint(page, action.x, action.y);
        await page.mouse.move(at.x, at.y);
        break;
      }
      case 'click': {
        const at = await PagePoint(page, action.x, action.y);
        await page.mouse.move(at.x, at.y);
        await page.mouse.down({ button: action.button });
        await page.mouse.up({ button: action.button });
        break;
      }
      case 'press':
        await page.mouse.down({ button: action.button });
        break;
      case 'release':
        await page.mouse.up({ button: action.button });
        break;
      case 'key':
        await Key(page, action.value);
        break;
      case 'type':
        await page.keyboard.type(action.text);
        break;
      case 'wait':
        await new Promise((done) => setTimeout(done, Number(action.value)));
        break;
      case 'wheel': {
        // A notch is 100 CSS pixels of a wheel event's deltaY; Chromium
        // divides what puppeteer sends by the device pixel ratio.
        const ratio = await page.evaluate(() => window.devicePixelRatio);
        await page.mouse.wheel({ deltaY: 100 * ratio * Number(action.value) });
        break;
      }
      case 'shot': {
        await Settle(page);
        const seen = await Screen(page);
        const difference = Differences(seen, expected.shots[action.value], PageLeftOut(program));
        assert.equal(difference.count, 0,
                     `${program} ${action.value}: pixels [x, y, page, native] ${JSON.stringify(difference.first)}`);
        break;
      }
    }
    await Settle(page);
  }
}

async function Ended(page) {
  await page.waitForFunction(() => guikitPage.state.ended, { polling: 10, timeout: 20000 });
  return page.title();
}

kPrograms.forEach((program, i) => {
  test(`${program}: the documentation script by hand gives the native pictures and its exit`, async () => {
    const script = DocScript(program);
    const expected = NativeShots(program, script);
    const page = await Open(program, kViewports[i % kViewports.length]);
    await Replay(page, program, ParseScript(script), expected);
    assert.equal(await Ended(page), `${program}: exit ${expected.code}`);
    assert.equal(expected.code, 0);
    assert.match(await page.$eval('#status', (e) => e.textContent), new RegExp(`${program}: exit 0`));
    // The last picture stays on the page.
    assert.equal(Differences(await Screen(page), expected.shots['final.png'], PageLeftOut(program)).count, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

test('windemo: its close box ends it with exit 0 in the title and the bare desktop left', async () => {
  // On a page too small for the whole picture, too: a CSS pixel then holds
  // more than one picture pixel.
  const script = 'click 150 20\n';
  const expected = NativeShots('windemo', script);
  for (const viewport of [kViewports[1], { width: 500, height: 450, deviceScaleFactor: 1 }]) {
    const page = await Open('windemo', viewport);
    const width = await page.$eval('#screen', (e) => e.getBoundingClientRect().width);
    await Replay(page, 'windemo', ParseScript(script), expected);
    assert.equal(await Ended(page), 'windemo: exit 0', `at ${width} CSS pixels`);
    assert.equal(Differences(await Screen(page), expected.shots['final.png']).count, 0);
    await page.close();
  }
});

test('the pointer is drawn on its own layer above the screen, its tip at the mouse', async () => {
  const page = await Open('windemo', kViewports[0]);
  const at = await PagePoint(page, 300, 200);
  await page.mouse.move(at.x, at.y);
  await Settle(page);
  const pixels = await page.evaluate(() => {
    const context = document.getElementById('pointer').getContext('2d');
    const At = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data);
    return { tip: At(300, 200), fill: At(301, 202), beside: At(302, 200), away: At(100, 100) };
  });
  // The arrow's first rows: "X", "XX", "X#X": black outline, white fill.
  assert.deepEqual(pixels.tip, [0, 0, 0, 255]);
  assert.deepEqual(pixels.fill, [255, 255, 255, 255]);
  assert.equal(pixels.beside[3], 0);
  assert.equal(pixels.away[3], 0);
  await page.close();
});

test('the picture shows at a whole number of device pixels a pixel where one fits', async () => {
  const cases = [
    [{ width: 1400, height: 1100, deviceScaleFactor: 1 }, 1280],
    [{ width: 1000, height: 800, deviceScaleFactor: 1.5 }, 1280 / 1.5],
    [{ width: 700, height: 620, deviceScaleFactor: 2 }, 640],
    [{ width: 900, height: 700, deviceScaleFactor: 1 }, 640],
  ];
  for (const [viewport, width] of cases) {
    const page = await Open('windemo', viewport);
    const box = await page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    // Layout works in 1/64 of a CSS pixel.
    assert.ok(Math.abs(box.width - width) < 0.05, `${JSON.stringify(viewport)}: width ${box.width}`);
    assert.ok(Math.abs(box.height - (width * 3) / 4) < 0.05,
              `${JSON.stringify(viewport)}: height ${box.height}`);
    await page.close();
  }
});

test('agenda: é typed as text reaches the input line as code page 437', async () => {
  // The oracle is the native driver's picture of the same keystroke.
  const script = 'click 200 75\nkey é\nshot typed.png\nkey Tab\n';
  const expected = NativeShots('agenda', script + 'click 200 188\n');
  const page = await Open('agenda', kViewports[0]);
  const at = await PagePoint(page, 200, 75);
  await page.mouse.click(at.x, at.y);
  await Settle(page);
  assert.notEqual(Differences(await Screen(page), expected.shots['typed.png']).count, 0);
  await page.keyboard.sendCharacter('é');
  await Settle(page);
  assert.equal(Differences(await Screen(page), expected.shots['typed.png']).count, 0);
  await page.close();
});

test('agenda: an accent composed by the input method arrives as one character', async () => {
  const expected = NativeShots('agenda', 'click 200 75\nkey é\nshot typed.png\nclick 200 188\n');
  const page = await Open('agenda', kViewports[2]);
  const at = await PagePoint(page, 200, 75);
  await page.mouse.click(at.x, at.y);
  await Settle(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Input.imeSetComposition', { text: '´', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.imeSetComposition', { text: 'é', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: 'é' });
  await Settle(page);
  assert.equal(Differences(await Screen(page), expected.shots['typed.png']).count, 0);
  await page.close();
});

test('agenda: editing keys, Shift and Alt with keypad digits give what the native keystrokes give', async () => {
  // Typed by hand: "abc", Left, Backspace (takes the b), Home, Del (takes
  // the a), then Alt with 1 3 0 on the keypad (code 130, é), Shift+x and End.
  const native = 'click 200 75\ntype abc\nkey Left\nkey Backspace\nkey Home\nkey Del\n' +
                 'char 130\nkey X\nkey End\nshot edited.png\nclick 200 188\n';
  const expected = NativeShots('agenda', native);
  const page = await Open('agenda', kViewports[0]);
  const at = await PagePoint(page, 200, 75);
  await page.mouse.click(at.x, at.y);
  await Settle(page);
  await page.keyboard.type('abc');
  for (const key of ['ArrowLeft', 'Backspace', 'Home', 'Delete']) await page.keyboard.press(key);
  await page.keyboard.down('Alt');
  for (const key of ['Numpad1', 'Numpad3', 'Numpad0']) await page.keyboard.press(key);
  await page.keyboard.up('Alt');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyX', { text: 'X' });
  await page.keyboard.up('Shift');
  await page.keyboard.press('End');
  await Settle(page);
  const difference = Differences(await Screen(page), expected.shots['edited.png']);
  assert.equal(difference.count, 0, JSON.stringify(difference.first));
  await page.close();
});

test('controls: Ctrl+V pastes the browser clipboard into the input line and Ctrl+C copies the line back', async () => {
  // The oracle is the native driver's picture of the same text typed: the
  // character code page 437 lacks arrives as '?'. The line starts holding
  // one space, and End puts the cursor after it.
  const expected = NativeShots('controls', 'click 250 224\nkey End\ntype Mañana ?\nshot typed.png\nclick 390 222\n');
  await browser.defaultBrowserContext().overridePermissions(
      origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await Open('controls', kViewports[1]);
  const at = await PagePoint(page, 250, 224);
  await page.mouse.click(at.x, at.y);
  await Settle(page);
  await page.keyboard.press('End');
  await Settle(page);
  const leftOut = PageLeftOut('controls');
  assert.notEqual(Differences(await Screen(page), expected.shots['typed.png'], leftOut).count, 0);
  await page.evaluate(() => navigator.clipboard.writeText('Mañana €'));
  // The browser's own paste, as Ctrl+V gives it: a paste event with the text.
  await page.evaluate(() => {
    window.pastedTexts = [];
    document.addEventListener('paste', (e) => pastedTexts.push(e.clipboardData.getData('text/plain')),
                              { capture: true });
  });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['paste'] });
  await page.keyboard.up('Control');
  await Settle(page);
  assert.deepEqual(await page.evaluate(() => pastedTexts), ['Mañana €']);
  const difference = Differences(await Screen(page), expected.shots['typed.png'], leftOut);
  assert.equal(difference.count, 0, JSON.stringify(difference.first));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await Settle(page);
  // The page writes the copy to the clipboard without waiting for it.
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== 'Mañana €',
                             { polling: 50, timeout: 5000 }).catch(() => {});
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), ' Mañana ?');
  assert.deepEqual(page.errors, []);
  await browser.defaultBrowserContext().clearPermissionOverrides();
  await page.close();
});

test('buttondemo: Shift+Tab moves the focus back as the native keystroke does', async () => {
  const script = 'key Tab\nkey Tab\nkey Shift-Tab\nshot back.png\nkey Esc\n';
  const expected = NativeShots('buttondemo', script);
  const page = await Open('buttondemo', kViewports[2]);
  await Replay(page, 'buttondemo', ParseScript(script), expected);
  assert.equal(await Ended(page), 'buttondemo: exit 0');
  await page.close();
});

test('no graphics driver: the console strip asks for Enter, never a prompt, and the program ends with 1', async () => {
  const page = await Open('windemo', kViewports[0], '?GUIKIT_DRIVER=none');
  const text = await page.$eval('#console-text', (e) => e.textContent);
  assert.match(text, /driver no encontrado\. presione enter/);
  assert.equal(await page.$eval('#console-form', (e) => e.hidden), false);
  assert.equal(await page.evaluate(() => guikitPage.state.ended), false);
  await page.keyboard.press('Enter');
  assert.equal(await Ended(page), 'windemo: exit 1');
  assert.equal(await page.evaluate(() => window.promptCalls), 0);
  await page.close();
});

test('settings come from the address: a heap too small ends the program with 203 and says why', async () => {
  const page = await Open('menudemo', kViewports[0], '?GUIKIT_HEAP=2000');
  assert.equal(await Ended(page), 'menudemo: exit 203');
  assert.match(await page.$eval('#console-text', (e) => e.textContent), /2000 bytes free|bytes free/);
  await page.close();
});

test('a final shot asked for in the address is offered for download with the last picture', async () => {
  const expected = NativeShots('buttondemo', 'key Tab\nkey Esc\n');
  const page = await Open('buttondemo', kViewports[0], '?GUIKIT_FINAL_SHOT=end.png');
  await page.keyboard.press('Tab');
  await Settle(page);
  await page.keyboard.press('Escape');
  assert.equal(await Ended(page), 'buttondemo: exit 0');
  const base64 = await page.$eval('#final-shot', async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  const dir = TempDir();
  try {
    writeFileSync(join(dir, 'end.png'), Buffer.from(base64, 'base64'));
    assert.equal(Differences(ReadIndexedPng(join(dir, 'end.png')), expected.shots['final.png']).count, 0);
  } finally {
    RemoveDir(dir);
  }
  await page.close();
});

test('the index lists the eight programs with their pictures', async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/index.html`);
  const items = await page.$$eval('.programs a', (links) => links.map((a) => ({
    href: a.getAttribute('href'), image: a.querySelector('img').getAttribute('src'),
    loaded: a.querySelector('img').naturalWidth })));
  assert.deepEqual(items.map((item) => item.href).sort(), kPrograms.map((p) => `${p}.html`).sort());
  for (const item of items) {
    assert.equal(item.image, `pictures/${item.href.replace('.html', '.png')}`);
    assert.equal(item.loaded, 640);
  }
  await page.close();
});

// The screen canvas's box in CSS pixels.
async function ScreenBox(page) {
  return page.$eval('#screen', (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// A screenshot of the page as the device shows it, read back as RGB
// numbers by device pixel: { width, height, At(x, y) }.
async function DevicePixels(page) {
  const base64 = await page.screenshot({ encoding: 'base64' });
  const read = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Array(canvas.width * canvas.height);
    for (let i = 0; i < rgb.length; ++i) rgb[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    return { width: canvas.width, height: canvas.height, rgb };
  }, base64);
  return { ...read, At: (x, y) => read.rgb[y * read.width + x] };
}

async function AltEnter(page) {
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
}

test('full screen shows the picture at the largest whole scale that fits, centred on black', async () => {
  const cases = [
    [{ width: 1920, height: 1080, deviceScaleFactor: 1 }, { left: 320, top: 60, width: 1280, height: 960 }],
    [{ width: 1366, height: 768, deviceScaleFactor: 1 }, { left: 363, top: 144, width: 640, height: 480 }],
    // Three device pixels a pixel at 1.5.
    [{ width: 1920, height: 1080, deviceScaleFactor: 1.5 }, { left: 320, top: 60, width: 1280, height: 960 }],
  ];
  for (const [viewport, expected] of cases) {
    const page = await Open('windemo', viewport);
    await AltEnter(page);
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await Settle(page);
    const box = await ScreenBox(page);
    for (const side of ['left', 'top', 'width', 'height']) {
      assert.ok(Math.abs(box[side] - expected[side]) < 0.05,
                `${JSON.stringify(viewport)}: ${JSON.stringify(box)}`);
    }
    const pixels = await DevicePixels(page);
    const ratio = viewport.deviceScaleFactor;
    // Black around the picture, on every side, and the picture's corner
    // pixel (the desktop's pattern) where the picture begins.
    const screen = await Screen(page);
    const left = Math.round(expected.left * ratio), top = Math.round(expected.top * ratio);
    const right = Math.round((expected.left + expected.width) * ratio);
    const bottom = Math.round((expected.top + expected.height) * ratio);
    for (const [x, y] of [[left - 1, top + 5], [right, top + 5], [left + 5, top - 1], [left + 5, bottom],
                          [0, 0], [pixels.width - 1, pixels.height - 1]]) {
      assert.equal(pixels.At(x, y), 0, `${JSON.stringify(viewport)}: device pixel ${x},${y}`);
    }
    assert.equal(pixels.At(left, top), kPalette[screen.pixels[0]]);
    assert.equal(pixels.At(right - 1, bottom - 1), kPalette[screen.pixels[640 * 480 - 1]]);
    await page.close();
  }
});

test('Escape in full screen leaves full screen and reaches the program only after', async () => {
  const page = await Open('windemo', { width: 1366, height: 768, deviceScaleFactor: 1 });
  const windowed = await ScreenBox(page);
  await AltEnter(page);
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  await Settle(page);
  assert.equal(await page.evaluate(() => guikitPage.state.ended), false);
  // The browser lays the page out again a little after it leaves full
  // screen: the picture goes back to its place within a few frames.
  await page.waitForFunction((want) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return r.left === want.left && r.top === want.top && r.width === want.width &&
           r.height === want.height;
  }, { polling: 'raf', timeout: 5000 }, windowed).catch(() => {});
  assert.deepEqual(await ScreenBox(page), windowed);
  // Out of full screen, Escape is windemo's again: it ends.
  await page.keyboard.press('Escape');
  assert.equal(await Ended(page), 'windemo: exit 0');
  await page.close();
});

// A key press dispatched on the keyboard's field, as the browser would;
// gives whether the page stopped it.
async function Prevented(page, key, code, modifiers = {}) {
  return page.$eval('#keys', (field, key, code, modifiers) => {
    const down = new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true, ...modifiers });
    field.dispatchEvent(down);
    field.dispatchEvent(new KeyboardEvent('keyup', { key, code, bubbles: true, cancelable: true, ...modifiers }));
    return down.defaultPrevented;
  }, key, code, modifiers);
}

test('the browser keeps its keys while the program has the keyboard, and every key once it has ended', async () => {
  const ctrl = { ctrlKey: true };
  const browserKeys = [
    ['F5', 'F5', {}], ['r', 'KeyR', ctrl], ['l', 'KeyL', ctrl], ['f', 'KeyF', ctrl], ['w', 'KeyW', ctrl],
    ['=', 'Equal', ctrl], ['-', 'Minus', ctrl], ['0', 'Digit0', ctrl], ['F12', 'F12', {}],
    ['I', 'KeyI', { ctrlKey: true, shiftKey: true }], ['Tab', 'Tab', ctrl], ['PageUp', 'PageUp', ctrl],
    ['PageDown', 'PageDown', ctrl],
  ];
  const programKeys = [
    ['Tab', 'Tab', {}], ['Tab', 'Tab', { shiftKey: true }], ['Backspace', 'Backspace', {}],
    ['ArrowUp', 'ArrowUp', {}], ['F1', 'F1', {}], ['F10', 'F10', {}], ['x', 'KeyX', { altKey: true }],
  ];
  const page = await Open('windemo', kViewports[0]);
  for (const [key, code, modifiers] of browserKeys) {
    assert.equal(await Prevented(page, key, code, modifiers), false, `${JSON.stringify(modifiers)} ${key}`);
  }
  for (const [key, code, modifiers] of programKeys) {
    assert.equal(await Prevented(page, key, code, modifiers), true, `${JSON.stringify(modifiers)} ${key}`);
  }
  assert.equal(await page.evaluate(() => guikitPage.state.ended), false);
  // Escape is the program's: it ends windemo.
  assert.equal(await Prevented(page, 'Escape', 'Escape'), true);
  assert.equal(await Ended(page), 'windemo: exit 0');
  for (const [key, code, modifiers] of [...programKeys, ['Escape', 'Escape', {}], ['Enter', 'Enter', {}]]) {
    assert.equal(await Prevented(page, key, code, modifiers), false, `after the end: ${key}`);
  }
  await page.close();
});

test('a waiting program does not wake in 10 s without events, and wakes at the next one', async () => {
  const page = await Open('agenda', kViewports[0]);
  const before = await page.evaluate(() => guikitPage.state.waits);
  await new Promise((done) => setTimeout(done, 10000));
  const after = await page.evaluate(() => ({ waits: guikitPage.state.waits, waiting: guikitPage.state.waiting }));
  assert.deepEqual(after, { waits: before, waiting: true });
  const at = await PagePoint(page, 300, 300);
  await page.mouse.move(at.x, at.y);
  await Settle(page);
  assert.ok((await page.evaluate(() => guikitPage.state.waits)) > before);
  await page.close();
});

test('opened from disk, the page says it must be served over HTTP and how', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`file://${join(kWebBuild, 'web', 'agenda.html')}`);
  const status = await page.$eval('#status', (e) => e.textContent);
  assert.match(status, /^agenda: this page must be served over HTTP/);
  assert.ok(status.includes('tools/setup.sh web && web/build.sh && python3 -m http.server -d build-web/web 8000'),
            status);
  assert.ok(status.includes('http://localhost:8000/agenda.html'), status);
  assert.equal(await page.$eval('#stack', (e) => e.hidden), true);
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a phone the picture spans the width in portrait, smoothed below one device pixel a pixel', async () => {
  const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };
  const cases = [
    // ratio, box in device pixels, image rendering
    [3, { left: 0, top: 12, width: 1168, height: 876 }, 'pixelated'],
    [1, { left: 1, top: 4, width: 388, height: 291 }, 'auto'],
  ];
  for (const [ratio, expected, rendering] of cases) {
    const page = await Open('agenda', { ...phone, deviceScaleFactor: ratio });
    const box = await ScreenBox(page);
    for (const side of ['left', 'top', 'width', 'height']) {
      assert.ok(Math.abs(box[side] * ratio - expected[side]) < 0.1, `ratio ${ratio}: ${JSON.stringify(box)}`);
    }
    assert.equal(await page.$eval('#screen', (e) => getComputedStyle(e).imageRendering), rendering);
    await page.close();
  }
});

test('at ratio 1.5 the picture starts on a whole device pixel and its edge columns are not blended', async () => {
  for (const viewport of [{ width: 1366, height: 768, deviceScaleFactor: 1.5 }, kViewports[1]]) {
    const page = await Open('windemo', viewport);
    const box = await ScreenBox(page);
    const left = box.left * 1.5, top = box.top * 1.5;
    assert.equal(left, Math.round(left), `left at ${left} device pixels`);
    assert.equal(top, Math.round(top), `top at ${top} device pixels`);
    // Two device pixels a pixel: each of the picture's edge columns shows
    // as two device columns of its own colours, down the whole picture.
    const screen = await Screen(page);
    const pixels = await DevicePixels(page);
    const right = left + 1280;
    for (let y = 0; y < 960; ++y) {
      const row = Math.floor(y / 2) * 640;
      for (const [x, column] of [[left, 0], [left + 1, 0], [right - 2, 639], [right - 1, 639]]) {
        const seen = pixels.At(x, top + y), want = kPalette[screen.pixels[row + column]];
        if (seen !== want) assert.fail(`${JSON.stringify(viewport)}: device ${x},${top + y} is #${seen.toString(16)}, not #${want.toString(16)}`);
      }
    }
    await page.close();
  }
});

// Touch events at CSS points, as puppeteer's touch emulation sends them
// (through the protocol, to keep fractions of a CSS pixel).
async function TouchDrag(page, from, to, steps) {
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

test('windemo on a phone: a finger dragging the title bar moves the window by as far, to the pixel', async () => {
  const script = 'move 60 15\npress\nmove 180 95\nrelease\nshot dragged.png\nkey Esc\n';
  const expected = NativeShots('windemo', script);
  const page = await Open('windemo', kPhone);
  await page.$eval('#keys', (field) => {
    window.focusCount = 0;
    field.addEventListener('focus', () => { window.focusCount++; });
  });
  await TouchDrag(page, await PagePoint(page, 60, 15), await PagePoint(page, 180, 95), 12);
  await Settle(page);
  const difference = Differences(await Screen(page), expected.shots['dragged.png']);
  assert.equal(difference.count, 0, JSON.stringify(difference.first));
  // A drag is no tap: the keyboard field was not focused anew (which would
  // bring up a phone's keyboard).
  assert.equal(await page.evaluate(() => window.focusCount), 0);
  // A tap is a click: on the close box, it ends windemo.
  const box = await PagePoint(page, 270, 95);
  await page.touchscreen.tap(box.x, box.y);
  assert.equal(await Ended(page), 'windemo: exit 0');
  await page.close();
});

test('agenda on a phone: touching the input line takes the keyboard, and the on-screen keyboard\'s text arrives', async () => {
  // The keyboard's word, composed and committed, a letter too many taken
  // back by its Backspace.
  const expected = NativeShots('agenda', 'click 200 75\ntype hola\nshot typed.png\nclick 200 188\n');
  const page = await Open('agenda', kPhone);
  await page.$eval('#keys', (field) => {
    window.focusedInGesture = null;
    field.addEventListener('focus', () => { window.focusedInGesture = navigator.userActivation.isActive; });
  });
  const at = await PagePoint(page, 200, 75);
  await page.touchscreen.tap(at.x, at.y);
  await Settle(page);
  // A phone brings up its keyboard for an editable field focused in a
  // user's gesture.
  const focus = await page.evaluate(() => {
    const field = document.activeElement;
    return { id: field.id, gesture: window.focusedInGesture, readOnly: field.readOnly,
             inputMode: field.inputMode };
  });
  assert.deepEqual(focus, { id: 'keys', gesture: true, readOnly: false, inputMode: '' });
  const cdp = await page.createCDPSession();
  for (const text of ['h', 'ho', 'hol', 'hola', 'holaa']) {
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await cdp.send('Input.insertText', { text: 'holaa' });
  // The on-screen Backspace: a key with no code, whose deletion the field
  // reports.
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', code: '', windowsVirtualKeyCode: 8 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', code: '', windowsVirtualKeyCode: 8 });
  await Settle(page);
  const difference = Differences(await Screen(page), expected.shots['typed.png']);
  assert.equal(difference.count, 0, JSON.stringify(difference.first));
  await page.close();
});

test('an outline shows the keyboard\'s owner: gone after a click outside, back after a click on the picture', async () => {
  const page = await Open('windemo', kViewports[0]);
  const Outline = async () => {
    const box = await ScreenBox(page);
    const pixels = await DevicePixels(page);
    // Two CSS pixels above the picture's top, in the middle.
    return pixels.At(Math.round(box.left + box.width / 2), Math.round(box.top) - 2);
  };
  assert.equal(await Outline(), 0x55ffff);
  const status = await page.$eval('#status', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + 2, y: r.top + r.height / 2 };
  });
  await page.mouse.click(status.x, status.y);
  await Settle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), '');
  assert.equal(await Outline(), 0x202020);
  const at = await PagePoint(page, 400, 300);
  await page.mouse.click(at.x, at.y);
  await Settle(page);
  assert.equal(await Outline(), 0x55ffff);
  // The keyboard is the program's again: Escape ends windemo.
  await page.keyboard.press('Escape');
  assert.equal(await Ended(page), 'windemo: exit 0');
  await page.close();
});

test('after the program ends, the page offers to run it again at the same address', async () => {
  const page = await Open('buttondemo', kViewports[0], '?GUIKIT_HEAP=100000');
  await page.keyboard.press('Escape');
  assert.equal(await Ended(page), 'buttondemo: exit 0');
  const link = await page.$eval('#run-again', (a) => ({ href: a.href, text: a.textContent }));
  assert.deepEqual(link, { href: page.url(), text: 'run again' });
  await Promise.all([page.waitForNavigation(), page.click('#run-again')]);
  await Settle(page);
  assert.equal(page.url(), `${origin}/buttondemo.html?GUIKIT_HEAP=100000`);
  assert.equal(await page.evaluate(() => guikitPage.state.ended), false);
  assert.equal(await page.$eval('#status', (e) => e.textContent), 'buttondemo: running');
  await page.close();
});

test('a normal load fails no request and logs no error, on the index and every program\'s page', async () => {
  for (const path of ['/', ...kPrograms.map((p) => `/${p}.html`)]) {
    const page = await browser.newPage();
    const failures = [];
    page.on('requestfailed', (request) => failures.push(`failed ${request.url()}`));
    page.on('response', (response) => {
      if (response.status() >= 400) failures.push(`${response.status()} ${response.url()}`);
    });
    page.on('console', (message) => {
      if (message.type() === 'error') failures.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => failures.push(`error: ${error.message}`));
    await page.goto(`${origin}${path}`, { waitUntil: 'networkidle0' });
    assert.deepEqual(failures, [], path);
    assert.match(await page.$eval('link[rel=icon]', (e) => e.getAttribute('href')), /^data:image\/svg\+xml,/);
    await page.close();
  }
  const page = await browser.newPage();
  await page.goto(`${origin}/index.html`);
  // A count in the intro is the number of programs the index lists.
  const intro = await page.$eval('main > p', (e) => e.textContent);
  const listed = await page.$$eval('ul.programs > li', (items) => items.length);
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten'];
  const said = intro.match(/\b(\w+) small programs/i);
  if (said) assert.equal(said[1].toLowerCase(), words[listed], intro);
  await page.close();
});

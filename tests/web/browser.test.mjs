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
  Differences, DocScript, kPalette, kPrograms, LeftOut, NativeShots, ParseScript,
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
      case 'shot': {
        await Settle(page);
        const seen = await Screen(page);
        const difference = Differences(seen, expected.shots[action.value], LeftOut(program));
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
    assert.equal(Differences(await Screen(page), expected.shots['final.png'], LeftOut(program)).count, 0);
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

test('the index lists the seven programs with their pictures', async () => {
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

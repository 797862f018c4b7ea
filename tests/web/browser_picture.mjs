// Makes docs/pictures/browser.png: agenda's page in Chromium after its
// documentation script has typed its entries, pointer and all.
// Usage: node browser_picture.mjs (after web/build.sh)
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

import puppeteer from 'puppeteer-core';

import { DocScript, kRepo, kWebBuild, ParseScript } from './support.mjs';

const root = join(kWebBuild, 'web');
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.png': 'image/png' };
const server = createServer((request, response) => {
  const file = join(root, normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
  try {
    if (!file.startsWith(root) || !statSync(file).isFile()) throw new Error('no file');
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const profile = mkdtempSync(join(tmpdir(), 'guikit-chromium-'));
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
const page = await browser.newPage();
await page.setViewport({ width: 688, height: 610, deviceScaleFactor: 1 });
await page.goto(`http://127.0.0.1:${server.address().port}/agenda.html`);
const Settle = () => page.waitForFunction(() => guikitPage.Settled(), { polling: 10 });
await Settle();
const Point = async (x, y) => page.evaluate((x, y) => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return { x: r.left + ((x + 0.5) * r.width) / 640, y: r.top + ((y + 0.5) * r.height) / 480 };
}, x, y);
for (const action of ParseScript(DocScript('agenda'))) {
  if (action.kind === 'shot') break;
  if (action.kind === 'click') {
    const at = await Point(action.x, action.y);
    await page.mouse.click(at.x, at.y);
  } else if (action.kind === 'type') {
    await page.keyboard.type(action.text);
  } else if (action.kind === 'key') {
    await page.keyboard.press(action.value);
  }
  await Settle();
}
const at = await Point(330, 150);
await page.mouse.move(at.x, at.y);
await Settle();
await page.screenshot({ path: join(kRepo, 'docs/pictures/browser.png') });
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log('made docs/pictures/browser.png');

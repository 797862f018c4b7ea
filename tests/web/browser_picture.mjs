// Makes docs/pictures/browser.png: agenda's page in Chromium after its
// documentation script has typed its entries, pointer and all.
// Usage: node browser_picture.mjs (after web/build.sh)
import { join } from 'node:path';

import { LaunchChromium, ServeWebBuild } from './browser_support.mjs';
import { DocScript, kRepo, ParseScript } from './support.mjs';

const site = await ServeWebBuild();
const chromium = await LaunchChromium();
const browser = chromium.browser;
const page = await browser.newPage();
await page.setViewport({ width: 688, height: 610, deviceScaleFactor: 1 });
await page.goto(`${site.origin}/agenda.html`);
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
await chromium.close();
site.close();
console.log('made docs/pictures/browser.png');

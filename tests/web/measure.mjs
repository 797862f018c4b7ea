// Measures the web build: each program's wasm and JS, raw and gzipped; the
// time from navigation to the first frame on the screen canvas, as the median
// of several loads; and the main thread's busy time of a page whose program
// waits, beside a blank page's, over the same while, with the times the
// waiting program woke. The wasm's gzipped size and the first frame are
// printed beside their limits, and the run ends with 1 when one is over.
// Usage: node measure.mjs [SECONDS] [LOADS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { LaunchChromium, ServeWebBuild } from './browser_support.mjs';
import { kPrograms, kWebBuild } from './support.mjs';

const seconds = Number(process.argv[2] || 10);
const loads = Number(process.argv[3] || 9);
const kWasmGzipLimit = 100 * 1024;
const kFirstFrameLimitMs = 100;
let over = 0;
const Verdict = (ok) => {
  if (!ok) ++over;
  return ok ? 'ok' : 'OVER';
};
const root = join(kWebBuild, 'web');

function Sizes(file) {
  const bytes = readFileSync(join(root, file));
  return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}

console.log(`program     wasm raw   wasm gz    js raw    js gz   wasm gz ≤ ${kWasmGzipLimit / 1024} KB`);
for (const program of kPrograms) {
  const wasm = Sizes(`${program}.wasm`), js = Sizes(`${program}.js`);
  const kb = wasm.gzip / 1024;
  console.log(`${program.padEnd(10)} ${String(wasm.raw).padStart(9)} ${String(wasm.gzip).padStart(9)} ` +
              `${String(js.raw).padStart(9)} ${String(js.gzip).padStart(8)}   ` +
              `${kb.toFixed(1).padStart(5)} KB ≤ ${kWasmGzipLimit / 1024} KB ${Verdict(wasm.gzip <= kWasmGzipLimit)}`);
}

const kBlankPage = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>blank</title>' +
                   '<link rel="stylesheet" href="page.css"></head><body></body></html>';
const site = await ServeWebBuild({ '/blank.html': kBlankPage });
const origin = site.origin;
const chromium = await LaunchChromium();
const browser = chromium.browser;

console.log(`\nfirst frame, ms from navigation (median, best and worst of ${loads} loads)`);
for (const program of kPrograms) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    await page.goto(`${origin}/${program}.html`);
    await page.waitForFunction(() => guikitPage.state.firstFrameMs !== null, { polling: 5 });
    const ms = await page.evaluate(() => guikitPage.state.firstFrameMs);
    times.push(ms);
    await page.close();
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`${program.padEnd(10)} ${median.toFixed(0).padStart(4)} ms ≤ ${kFirstFrameLimitMs} ms ` +
              `${Verdict(median <= kFirstFrameLimitMs)} (${times[0].toFixed(0)}-${times[times.length - 1].toFixed(0)})`);
}

async function BusyMs(url, settle) {
  const page = await browser.newPage();
  await page.goto(url);
  if (settle) await page.waitForFunction(() => guikitPage.Settled(), { polling: 10 });
  await new Promise((done) => setTimeout(done, 1000));
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const Task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const Waits = () => (settle ? page.evaluate(() => guikitPage.state.waits) : 0);
  const before = await Task(), waitsBefore = await Waits();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const busy = (await Task()) - before, wakeUps = (await Waits()) - waitsBefore;
  await page.close();
  return { busy: busy * 1000, wakeUps };
}

console.log(`\nmain thread busy over ${seconds} s of waiting`);
const blank = (await BusyMs(`${origin}/blank.html`, false)).busy;
console.log(`blank page  ${blank.toFixed(1)} ms (${((blank / (seconds * 10))).toFixed(3)} % of a core)`);
for (const program of ['windemo', 'agenda', 'controls']) {
  const { busy, wakeUps } = await BusyMs(`${origin}/${program}.html`, true);
  console.log(`${program.padEnd(10)}  ${busy.toFixed(1)} ms (${((busy / (seconds * 10))).toFixed(3)} % of a core), ` +
              `${wakeUps} wake-ups`);
}
await chromium.close();
site.close();
if (over > 0) {
  console.log(`\n${over} figure(s) over their limits`);
  process.exitCode = 1;
}

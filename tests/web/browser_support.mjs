// The web build's pages on a local port and Debian's Chromium to open them,
// for the browser tests and the tools that drive pages.
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

import puppeteer from 'puppeteer-core';

import { kWebBuild, RemoveDir, TempDir } from './support.mjs';

const kChromium = process.env.GUIKIT_CHROMIUM || '/usr/bin/chromium';
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.png': 'image/png' };

// Serves the build's web folder ('/' is its index) and the extra pages given
// as { path: html }; gives the origin and a close function.
export async function ServeWebBuild(extraPages = {}) {
  const root = join(kWebBuild, 'web');
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (Object.hasOwn(extraPages, path)) {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(extraPages[path]);
      return;
    }
    const file = join(root, path === '/' ? 'index.html' : path);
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
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Headless Chromium with a profile of its own; close ends it and removes the
// profile.
export async function LaunchChromium() {
  const profile = TempDir();
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args });
    return {
      browser,
      close: async () => {
        await browser.close();
        RemoveDir(profile);
      },
    };
  } catch (error) {
    RemoveDir(profile);
    throw error;
  }
}

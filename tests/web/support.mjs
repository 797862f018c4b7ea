// What the web tests share: where the builds are, the documentation scripts,
// the native headless runs that give the expected pictures, the 16 colours,
// and comparing pictures.
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { ReadIndexedPng } from './png.mjs';

export const kRepo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
// The web build (web/build.sh) and the native build whose programs give the
// expected pictures.
export const kWebBuild = resolve(process.env.GUIKIT_WEB_BUILD || join(kRepo, 'build-web'));
export const kNativeBin = resolve(process.env.GUIKIT_NATIVE_BIN || join(kRepo, 'build/bin'));

export const kPrograms = ['windemo', 'buttondemo', 'agenda', 'listdemo', 'memdemo', 'menudemo', 'menus', 'controls'];

// The 16 colours of the screen by colour number, as RGB.
export const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// memdemo's label of free heap bytes: its figures depend on the size of a
// pointer, so they differ between the 64-bit native and the 32-bit wasm
// programs.
export const kMemdemoHeapLabel = { left: 14, top: 33, right: 264, bottom: 55 };

export function DocScript(program) {
  return readFileSync(join(kRepo, 'docs/pictures', `${program}.script`), 'utf8');
}

export function TempDir() {
  return mkdtempSync(join(tmpdir(), 'guikit-web-'));
}

export function RemoveDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Runs a program headless on a script in a fresh directory: the native one
// (kind 'native') or the wasm one under node (kind 'node'). Gives the exit
// code, the output and the directory, which holds the shots.
export function RunHeadless(kind, program, script, extraEnv = {}) {
  const dir = TempDir();
  writeFileSync(join(dir, 'input.script'), script);
  const env = { ...process.env, GUIKIT_DRIVER: 'headless', GUIKIT_SCRIPT: 'input.script',
                GUIKIT_FINAL_SHOT: 'final.png', ...extraEnv };
  for (const name of Object.keys(env)) if (env[name] === undefined) delete env[name];
  const [command, args] = kind === 'native'
    ? [join(kNativeBin, program), []]
    : [process.execPath, ['--no-experimental-fetch', join(kWebBuild, 'node', `${program}.js`)]];
  const run = spawnSync(command, args, { cwd: dir, env, input: extraEnv.input || '',
                                         encoding: 'utf8', timeout: 60000 });
  return { code: run.status, out: run.stdout, err: run.stderr, dir };
}

// The picture a script's `shot` lines give natively, by shot name.
export function NativeShots(program, script) {
  const run = RunHeadless('native', program, script);
  const shots = {};
  for (const line of script.split('\n')) {
    const shot = /^shot (\S+)$/.exec(line.trim());
    if (shot) shots[shot[1]] = ReadIndexedPng(join(run.dir, shot[1]));
  }
  shots['final.png'] = ReadIndexedPng(join(run.dir, 'final.png'));
  RemoveDir(run.dir);
  return { code: run.code, shots };
}

// The pixels where two pictures differ, outside the rectangles left out;
// each as [x, y, a, b], the first few only, and how many in all.
export function Differences(a, b, leftOut = []) {
  if (a.width !== b.width || a.height !== b.height) {
    return { count: Infinity, first: [`size ${a.width}x${a.height} and ${b.width}x${b.height}`] };
  }
  const first = [];
  let count = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (leftOut.some((r) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)) continue;
      const i = y * a.width + x;
      if (a.pixels[i] !== b.pixels[i]) {
        if (first.length < 5) first.push([x, y, a.pixels[i], b.pixels[i]]);
        ++count;
      }
    }
  }
  return { count, first };
}

export function LeftOut(program) {
  return program === 'memdemo' ? [kMemdemoHeapLabel] : [];
}

// controls' clock label: on the page its timer runs on real time, while the
// native pictures have the script's time.
export const kControlsClockLabel = { left: 33, top: 213, right: 163, bottom: 235 };

// What a page replayed by hand leaves out of the comparison: the heap
// figures, and a clock that runs on real time.
export function PageLeftOut(program) {
  return program === 'controls' ? [kControlsClockLabel] : LeftOut(program);
}

// One action of the script format, as the tests replay it.
export function ParseScript(text) {
  const actions = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/\r$/, '');
    if (line.trim() === '' || line.trimStart().startsWith('#')) continue;
    if (line.startsWith('type ')) {
      actions.push({ kind: 'type', text: line.slice(5) });
      continue;
    }
    const words = line.trim().split(/\s+/);
    const [verb] = words;
    if (verb === 'move' || verb === 'click') {
      actions.push({ kind: verb, x: Number(words[1]), y: Number(words[2]),
                     button: words[3] || 'left' });
    } else if (verb === 'press' || verb === 'release') {
      actions.push({ kind: verb, button: words[1] || 'left' });
    } else if (verb === 'key' || verb === 'shot' || verb === 'wait' || verb === 'wheel') {
      actions.push({ kind: verb, value: words[1] });
    } else {
      throw new Error(`the web tests cannot replay "${line}"`);
    }
  }
  return actions;
}

export function Sh(command, args) {
  return execFileSync(command, args, { encoding: 'utf8' });
}

export { copyFileSync, ReadIndexedPng };

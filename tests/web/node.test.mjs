// The wasm programs under node with the headless driver: the documentation
// scripts end them as the native programs end, with the same pictures (its
// shots and the final one, written by the wasm build's own PNG writer), and
// the start-up's failures give the native codes and messages.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  Differences, DocScript, kPrograms, LeftOut, NativeShots, ReadIndexedPng, RemoveDir, RunHeadless,
} from './support.mjs';

for (const program of kPrograms) {
  test(`${program}: the documentation script gives the native exit code and pictures`, () => {
    const script = DocScript(program);
    const expected = NativeShots(program, script);
    const run = RunHeadless('node', program, script);
    try {
      assert.equal(run.code, expected.code, run.err);
      assert.equal(run.code, 0);
      for (const [name, picture] of Object.entries(expected.shots)) {
        const difference = Differences(ReadIndexedPng(join(run.dir, name)), picture, LeftOut(program));
        assert.equal(difference.count, 0, `${name}: ${JSON.stringify(difference.first)}`);
      }
    } finally {
      RemoveDir(run.dir);
    }
  });
}

test('memdemo: its heap figures differ from the native ones, and nothing else does', () => {
  const script = DocScript('memdemo');
  const expected = NativeShots('memdemo', script);
  const run = RunHeadless('node', 'memdemo', script);
  try {
    const shot = ReadIndexedPng(join(run.dir, 'memdemo.png'));
    assert.notEqual(Differences(shot, expected.shots['memdemo.png']).count, 0);
    assert.equal(Differences(shot, expected.shots['memdemo.png'], LeftOut('memdemo')).count, 0);
  } finally {
    RemoveDir(run.dir);
  }
});

test('without graphics the program asks for Enter on its console and ends with 1', () => {
  const run = RunHeadless('node', 'windemo', '', { GUIKIT_DRIVER: 'none', input: '\n' });
  RemoveDir(run.dir);
  assert.equal(run.code, 1);
  assert.equal(run.out, 'driver no encontrado. presione enter\n');
});

test('the canvas driver without a page finds no screen', () => {
  const run = RunHeadless('node', 'buttondemo', '', { GUIKIT_DRIVER: 'canvas', input: '\n' });
  RemoveDir(run.dir);
  assert.equal(run.code, 1);
  assert.equal(run.out, 'driver no encontrado. presione enter\n');
});

test('start-up failures give the native codes and messages', () => {
  const cases = [
    { name: 'a bad script line', script: 'move 1 2\njump 3\n', env: {}, code: 2, err: /line 2/ },
    { name: 'a heap too small', script: 'key Esc\n', env: { GUIKIT_HEAP: '1024' }, code: 203,
      err: /bytes asked, 1024 bytes free/ },
    { name: 'an unknown driver', script: '', env: { GUIKIT_DRIVER: 'vga' }, code: 2,
      err: /"vga"; expected canvas, sdl, headless or none/, web: true },
    { name: 'a script that runs out', script: 'move 5 5\n', env: {}, code: 3, err: /script ended/ },
  ];
  for (const c of cases) {
    const native = RunHeadless('native', 'agenda', c.script, c.env);
    const wasm = RunHeadless('node', 'agenda', c.script, c.env);
    RemoveDir(native.dir);
    RemoveDir(wasm.dir);
    assert.equal(wasm.code, c.code, `${c.name}: ${wasm.err}`);
    assert.equal(native.code, c.code, c.name);
    assert.match(wasm.err, c.err, c.name);
    // The web build names its own driver among those it knows.
    if (!c.web) assert.equal(wasm.err, native.err, c.name);
  }
});

// The built-in demo in the browser, screenshot by screenshot against the native game's.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {differingShare, gameLog, openBrowser, openGame, readGameFile, waitForExit} from './browser.mjs';

const nativeGame = process.env.KIVO_NATIVE_BINARY;
const nativeContent = process.env.KIVO_NATIVE_CONTENT;
const options = ['--size', '320x200', '--date', '2024-07-01'];
const shots = ['01-menu.png', '02-beads.png', '03-dark.png', '04-ironing.png', '05-ironed.png', '06-gallery.png'];
// Chromium's software rasteriser and Mesa's differ on edges and in the falling snow.
const tolerance = 0.02;

let browser;
let nativeFolder;

before(async () => {
  assert.ok(nativeGame && nativeContent, 'KIVO_NATIVE_BINARY and KIVO_NATIVE_CONTENT name the native game');
  nativeFolder = mkdtempSync(join(tmpdir(), 'kivo-native-demo-'));
  // Mesa leaks a little at exit, out of reach of the sanitizer's suppressions.
  execFileSync(nativeGame, ['--headless', '--demo', join(nativeFolder, 'shots'), '--content', nativeContent, ...options],
               {stdio: 'ignore', env: {...process.env, ASAN_OPTIONS: 'detect_leaks=0'}});
  browser = await openBrowser({port: 8181});
});

after(async () => {
  await browser?.close();
  if (nativeFolder) rmSync(nativeFolder, {recursive: true, force: true});
});

test('the demo plays to its end in the browser and looks as it does natively', async () => {
  const page = await openGame(browser, 'headless&demo=/shots&size=320x200&date=2024-07-01');
  assert.equal(await waitForExit(page), 0, await gameLog(page));
  assert.match(await gameLog(page), /launch mode CheatProgessWithMostStuffUnlocked with the demo/);
  for (const name of shots) {
    const web = await readGameFile(page, '/shots/' + name);
    const native = readFileSync(join(nativeFolder, 'shots', name));
    const share = await differingShare(page, web, native);
    assert.ok(share <= tolerance, `${name}: ${(100 * share).toFixed(2)} % of the pixels differ`);
  }
  await page.close();
});

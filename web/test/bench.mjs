// The web version's speed against its goals (a benchmark, not a test: it prints, never fails):
//   node web/test/bench.mjs NATIVE_KIVO CONTENT
// - game logic over the whole demo in the browser against the native game (goal: within 1.5x),
// - from the address to the menu, its loading screen gone, on a warm cache (goal: within 3 s),
//   split into the page's part (to the game's first frame: the wasm and the content's start
//   part) and the game's (its start-up sequence, in game time, and the frames it drew), and the
//   menu's own frame rate once it is up.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gameLog, openBrowser, openGame, readGameFile, waitForExit} from './browser.mjs';

const [nativeGame, content] = process.argv.slice(2);
if (!nativeGame || !content) {
  console.error('usage: node web/test/bench.mjs NATIVE_KIVO CONTENT');
  process.exit(2);
}
const demo = ['--size', '320x200', '--date', '2024-07-01'];

// Milliseconds of game logic over every frame of a frame-stats file.
const logicMilliseconds = (text) => text.trim().split('\n').filter((line) => !line.startsWith('#'))
  .reduce((sum, line) => sum + Number(line.trim().split(/\s+/)[2] || 0), 0);

const folder = mkdtempSync(join(tmpdir(), 'kivo-bench-'));
execFileSync(nativeGame, ['--headless', '--demo', join(folder, 'shots'), '--content', content,
                          '--frame-stats', join(folder, 'native.txt'), ...demo],
             {stdio: 'ignore', env: {...process.env, ASAN_OPTIONS: 'detect_leaks=0'}});
const native = logicMilliseconds(readFileSync(join(folder, 'native.txt'), 'utf8'));
rmSync(folder, {recursive: true, force: true});

const browser = await openBrowser({port: 8190});
const page = await openGame(browser, 'headless&demo=/shots&frame-stats=/tmp/frames.txt&size=320x200&date=2024-07-01');
if (await waitForExit(page) !== 0) throw new Error(await gameLog(page));
const web = logicMilliseconds((await readGameFile(page, '/tmp/frames.txt')).toString());
await page.close();
console.log(`demo game logic: native ${native.toFixed(0)} ms, browser ${web.toFixed(0)} ms, ` +
            `${(web / native).toFixed(2)}x (goal: within 1.5x)`);

// The first visit fills the caches; the second is the warm one.
for (const visit of ['first', 'warm']) {
  const start = Date.now();
  const menu = await openGame(browser, 'date=2024-07-01');
  await menu.waitForFunction(() => window.kivo.started, null, {timeout: 120000, polling: 20});
  const started = Date.now() - start;
  await menu.waitForFunction(() => window.kivo.readyScenes.includes('MainMenu'), null, {timeout: 120000, polling: 20});
  const ready = Date.now() - start;
  const [frames, gameTime] = await menu.evaluate(() => [window.kivo.frames, window.kivo.time]);
  console.log(`${visit} visit: the menu after ${(ready / 1000).toFixed(2)} s` + (visit === 'warm' ? ' (goal: within 3 s)' : '') +
              `: the game's first frame after ${(started / 1000).toFixed(2)} s, then ${frames} frames ` +
              `(${(1000 * frames / (ready - started)).toFixed(1)} a second) to the menu at ${gameTime.toFixed(2)} s of game time`);
  if (visit === 'warm') {
    const before = await menu.evaluate(() => window.kivo.frames);
    const counted = Date.now();
    await menu.waitForTimeout(5000);
    const drawn = await menu.evaluate(() => window.kivo.frames) - before;
    console.log(`the menu draws ${(1000 * drawn / (Date.now() - counted)).toFixed(1)} frames a second`);
  }
  await menu.evaluate(() => navigator.serviceWorker.ready);
  await menu.close();
}
await browser.close();

// Touches on the page as a player's finger gives them, and where the game's objects are on it.
import assert from 'node:assert/strict';
import {gameLog, openGame, readGameFile, waitForExit} from './browser.mjs';

// Where an object of a tree dump is on the screen: the centre of the screen rectangle of the
// index-th active object whose path ends with that name (top-left origin, in CSS pixels of the
// 960x600 page, as touches are given).
export function centre(tree, name, index = 0) {
  const found = tree.scenes.flatMap((scene) => scene.objects)
    .filter((object) => object.active && object.screenRect && (object.path === name || object.path.endsWith('/' + name)));
  assert.ok(found.length > index, `${name} (#${index}) is on the screen`);
  const rect = found[index].screenRect;
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

// The game's own script finds the targets on a page of the same size, headless.
export async function layout(browser, date) {
  const page = await openGame(browser, `headless&script=/tests/layout.txt&size=960x600&${date}&data-dir=/layout`);
  assert.equal(await waitForExit(page), 0, await gameLog(page));
  const read = async (file) => JSON.parse((await readGameFile(page, file)).toString());
  const result = {menu: await read('/tmp/menu.json'), builder: await read('/tmp/builder.json'),
                  iron: await read('/tmp/iron.json')};
  await page.close();
  return result;
}

// The page's frames come slowly from the software rasteriser: the session waits on the
// game's own time and scenes (page.js keeps them), never on the clock alone.
export const framesPass = async (page, count) => {
  const start = await page.evaluate(() => window.kivo.frames);
  await page.waitForFunction((n) => window.kivo.frames >= n, start + count, {polling: 20, timeout: 60000});
};
export const gameSecondsPass = async (page, seconds) => {
  const start = await page.evaluate(() => window.kivo.time);
  await page.waitForFunction((t) => window.kivo.time >= t, start + seconds, {polling: 50, timeout: 120000});
};
export const sceneReady = (page, scene) =>
  page.waitForFunction((name) => window.kivo.readyScenes.includes(name), scene, {polling: 100, timeout: 120000});

// One finger, through the browser's own touch events.
export class Finger {
  constructor(page, session) {
    this.page = page;
    this.session = session;
  }
  async touch(type, point) {
    await this.session.send('Input.dispatchTouchEvent',
                            {type, touchPoints: type === 'touchEnd' ? [] : [{x: point.x, y: point.y, id: 1}]});
  }
  // Down for a frame and up the next, as a quick tap.
  async tap(point) {
    await this.touch('touchStart', point);
    await framesPass(this.page, 1);
    await this.touch('touchEnd', point);
    await framesPass(this.page, 2);
  }
  // Down, one move a frame along the lines, up.
  async drag(points, frames) {
    await this.touch('touchStart', points[0]);
    await framesPass(this.page, 1);
    for (let leg = 1; leg < points.length; ++leg) {
      const [from, to] = [points[leg - 1], points[leg]];
      for (let step = 1; step <= frames; ++step) {
        const t = step / frames;
        await this.touch('touchMove', {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
        await framesPass(this.page, 1);
      }
    }
    await this.touch('touchEnd', points[points.length - 1]);
    await framesPass(this.page, 2);
  }
}


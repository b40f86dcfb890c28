// A player's session with real touches on the page: a pegboard of the menu ring, beads by tap
// and by swipe, a colour from the palette, the iron dragged with a finger; then a reload, and
// the piece is in the gallery, kept by IndexedDB.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {gameLog, openBrowser, openGame, readGameFile, waitForExit} from './browser.mjs';

const date = 'date=2024-07-01';
let browser;

before(async () => {
  browser = await openBrowser({port: 8182});
});

after(async () => {
  await browser?.close();
});

// Where an object of a tree dump is on the screen: the centre of the screen rectangle of the
// index-th active object whose path ends with that name (top-left origin, in CSS pixels of the
// 960x600 page, as touches are given).
function centre(tree, name, index = 0) {
  const found = tree.scenes.flatMap((scene) => scene.objects)
    .filter((object) => object.active && object.screenRect && (object.path === name || object.path.endsWith('/' + name)));
  assert.ok(found.length > index, `${name} (#${index}) is on the screen`);
  const rect = found[index].screenRect;
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

// The game's own script finds the targets on a page of the same size, headless.
async function layout() {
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
const framesPass = async (page, count) => {
  const start = await page.evaluate(() => window.kivo.frames);
  await page.waitForFunction((n) => window.kivo.frames >= n, start + count, {polling: 20, timeout: 60000});
};
const gameSecondsPass = async (page, seconds) => {
  const start = await page.evaluate(() => window.kivo.time);
  await page.waitForFunction((t) => window.kivo.time >= t, start + seconds, {polling: 50, timeout: 120000});
};
const sceneReady = (page, scene) =>
  page.waitForFunction((name) => window.kivo.readyScenes.includes(name), scene, {polling: 100, timeout: 120000});

// One finger, through the browser's own touch events.
class Finger {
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

// With KIVO_SHOTS=FOLDER the session leaves its pictures there, to be looked at.
const keepShot = async (page, name) => {
  if (process.env.KIVO_SHOTS) await page.screenshot({path: process.env.KIVO_SHOTS + '/' + name});
};

const piecesOnDisk = (page) => page.evaluate(() => {
  try {
    return FS.readdir('/data/Pearls').filter((name) => !name.startsWith('.')).length;
  } catch {
    return 0;
  }
});

test('a piece made by touch is in the gallery after a reload', async () => {
  const targets = await layout();
  const page = await openGame(browser, date);
  await page.waitForFunction(() => window.kivo.started, null, {timeout: 60000});
  const finger = new Finger(page, await browser.context.newCDPSession(page));
  // The menu takes touches 2 s after its loading screen has gone.
  await sceneReady(page, 'MainMenu');
  await gameSecondsPass(page, 4);
  await keepShot(page, 'touch-1-menu.png');

  await finger.tap(centre(targets.menu, 'BoardRing/stjerne'));
  await sceneReady(page, 'Builder');
  await gameSecondsPass(page, 1);
  const peg = (n) => centre(targets.builder, 'PegCollider/Collider', n);
  await finger.tap(centre(targets.builder, 'Colour3'));
  await gameSecondsPass(page, 0.5);
  for (let n = 0; n < 6; ++n) await finger.tap(peg(n));
  await finger.drag([peg(40), peg(50)], 10);
  await gameSecondsPass(page, 0.5);
  await keepShot(page, 'touch-2-beads.png');

  await finger.tap(centre(targets.builder, 'IronButton'));
  await gameSecondsPass(page, 2);
  await finger.drag([centre(targets.iron, 'Iron'), peg(44)], 60);
  await finger.drag([peg(44), peg(10)], 60);
  await keepShot(page, 'touch-3-ironed.png');

  // The piece is written, and IndexedDB has it once the save after it is done.
  await page.waitForFunction(() => {
    try {
      return FS.readdir('/data/Pearls').length > 2 && !window.kivo.saving && window.kivo.saves > 0;
    } catch {
      return false;
    }
  }, null, {timeout: 60000, polling: 500});
  await page.waitForFunction(() => !window.kivo.saving, null, {timeout: 10000});

  await page.reload();
  await page.waitForFunction(() => window.kivo.started, null, {timeout: 60000});
  assert.equal(await piecesOnDisk(page), 1, 'the piece came back from IndexedDB');
  await page.close();

  // The gallery's button shows only with a finished piece; the game's script opens it.
  const gallery = await openGame(browser, `headless&script=/tests/gallery.txt&size=960x600&${date}&data-dir=/data`);
  assert.equal(await waitForExit(gallery), 0, await gameLog(gallery));
  if (process.env.KIVO_SHOTS) {
    (await import('node:fs')).writeFileSync(process.env.KIVO_SHOTS + '/touch-4-gallery.png',
                                           await readGameFile(gallery, '/tmp/gallery.png'));
  }
  await gallery.close();
});

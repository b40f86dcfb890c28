// A player's session with real touches on the page: a pegboard of the menu ring, beads by tap
// and by swipe, a colour from the palette, the iron dragged with a finger; the sign that the
// piece is kept only once IndexedDB has it; then a reload, and the piece is in the gallery.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {gameLog, openBrowser, openGame, readGameFile, waitForExit} from './browser.mjs';
import {Finger, centre, gameSecondsPass, layout, sceneReady} from './touch.mjs';

const date = 'date=2024-07-01';
let browser;

before(async () => {
  browser = await openBrowser({port: 8182});
});

after(async () => {
  await browser?.close();
});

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
  const targets = await layout(browser, date);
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

  // From here IndexedDB's stores are held back, so the piece is written but not yet kept.
  await page.evaluate(() => {
    const sync = FS.syncfs;
    const held = [];
    FS.syncfs = (populate, done) => held.push(() => sync.call(FS, populate, done));
    window.letStoresGo = () => {
      FS.syncfs = sync;
      for (const store of held) store();
    };
  });
  await finger.tap(centre(targets.builder, 'IronButton'));
  await gameSecondsPass(page, 2);
  await finger.drag([centre(targets.iron, 'Iron'), peg(44)], 60);
  await finger.drag([peg(44), peg(10)], 60);
  await keepShot(page, 'touch-3-ironed.png');

  // The piece is written and the menu is back, but the sign that it is kept waits for IndexedDB.
  await page.waitForFunction(() => {
    try {
      return FS.readdir('/data/Pearls').length > 2;
    } catch {
      return false;
    }
  }, null, {timeout: 60000, polling: 500});
  await sceneReady(page, 'MainMenu');
  await gameSecondsPass(page, 3);
  assert.doesNotMatch(await gameLog(page), /The finished piece is kept/);
  await page.evaluate(() => window.letStoresGo());
  await page.waitForFunction(() => window.kivo.log.some((line) => line.includes('The finished piece is kept')), null,
                             {timeout: 60000, polling: 100});
  await keepShot(page, 'touch-4-kept.png');

  await page.reload();
  await page.waitForFunction(() => window.kivo.started, null, {timeout: 60000});
  assert.equal(await piecesOnDisk(page), 1, 'the piece came back from IndexedDB');
  await page.close();

  // The gallery's button shows only with a finished piece; the game's script opens it.
  const gallery = await openGame(browser, `headless&script=/tests/gallery.txt&size=960x600&${date}&data-dir=/data`);
  assert.equal(await waitForExit(gallery), 0, await gameLog(gallery));
  if (process.env.KIVO_SHOTS) {
    (await import('node:fs')).writeFileSync(process.env.KIVO_SHOTS + '/touch-5-gallery.png',
                                           await readGameFile(gallery, '/tmp/gallery.png'));
  }
  await gallery.close();
});

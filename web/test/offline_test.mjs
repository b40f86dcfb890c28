// The menu comes before the islands' content, and after a first visit the page plays offline:
// the service worker kept the game and every part of its content, an island's included.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {gameLog, openBrowser, openGame} from './browser.mjs';
import {Finger, centre, gameSecondsPass, layout, sceneReady} from './touch.mjs';

const date = 'date=2024-07-01';
let browser;

before(async () => {
  browser = await openBrowser({port: 8183});
});

after(async () => {
  await browser?.close();
});

const keepShot = async (page, name) => {
  if (process.env.KIVO_SHOTS) await page.screenshot({path: process.env.KIVO_SHOTS + '/' + name});
};

test('the menu needs only the start part, and the icons and an island come from the cache without a network', async () => {
  const targets = await layout(browser, date);
  const page = await openGame(browser, date);
  await sceneReady(page, 'MainMenu');
  assert.deepEqual(await page.evaluate(() => window.kivo.contentArrived), ['start']);
  // Ready once the worker controls the page and has kept every part (the page asks at the menu).
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 60000});
  await page.waitForFunction(() => window.kivo.offlineReady, null, {timeout: 120000, polling: 200});

  await browser.context.setOffline(true);
  try {
    await page.reload();
    await sceneReady(page, 'MainMenu');
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    await keepShot(page, 'offline-menu.png');
    // What a home screen shows of the installed app, at the sizes the manifest gives.
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      return Promise.all(manifest.icons.filter((icon) => icon.type === 'image/png').map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        return {sizes: icon.sizes, purpose: icon.purpose, drawn: `${bitmap.width}x${bitmap.height}`};
      }));
    });
    assert.deepEqual(icons.map((icon) => icon.purpose).sort(), ['any', 'any', 'maskable', 'maskable']);
    for (const icon of icons) assert.equal(icon.drawn, icon.sizes);
    // The menu takes touches 2 s after its loading screen has gone.
    await gameSecondsPass(page, 4);
    const finger = new Finger(page, await browser.context.newCDPSession(page));
    await finger.tap(centre(targets.menu, 'Islands/Pirate'));
    await sceneReady(page, 'Island');
    await gameSecondsPass(page, 1);
    await keepShot(page, 'offline-island.png');
    assert.deepEqual(await page.evaluate(() => window.kivo.contentArrived), ['start', 'Pirate']);
    assert.doesNotMatch(await gameLog(page), /Failed to load|could not be fetched/);
  } finally {
    await browser.context.setOffline(false);
  }
  await page.close();
});

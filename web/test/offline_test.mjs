// After a first visit the page plays offline: the service worker kept the game and its content.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openBrowser, openGame} from './browser.mjs';

let browser;

before(async () => {
  browser = await openBrowser({port: 8183});
});

after(async () => {
  await browser?.close();
});

test('the page reloaded without a network still starts the game and reaches the menu', async () => {
  const page = await openGame(browser, 'date=2024-07-01');
  await page.waitForFunction(() => window.kivo.started, null, {timeout: 120000});
  // Ready once the worker has cached every file and controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 60000});

  await browser.context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.kivo.started, null, {timeout: 120000});
    await page.waitForFunction(() => window.kivo.readyScenes.includes('MainMenu'), null, {timeout: 180000, polling: 200});
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    if (process.env.KIVO_SHOTS) await page.screenshot({path: process.env.KIVO_SHOTS + '/offline-menu.png'});
  } finally {
    await browser.context.setOffline(false);
  }
  await page.close();
});

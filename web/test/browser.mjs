// The browser around the tests: Debian's chromium through playwright-core, headless, on a
// fresh profile, and the built page served from 127.0.0.1.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const pageFolder = process.env.KIVO_WEB_PAGE || join(here, '../../build-web/web/page');

function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// A browser with touch on a 960x600 page; close() ends the browser, the server and the profile.
export async function openBrowser({port}) {
  const server = await serve(pageFolder, {port, mounts: {'/tests': join(here, 'scripts')}});
  const profile = mkdtempSync(join(tmpdir(), 'kivo-browser-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(), args, headless: true, hasTouch: true, viewport: {width: 960, height: 600},
  });
  return {
    context,
    origin: `http://127.0.0.1:${port}`,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A page that tells the game's exit status and keeps its log (page.js), opened on the address.
export async function openGame(browser, query) {
  const page = await browser.context.newPage();
  page.on('pageerror', (error) => console.error('page error: ' + error.message));
  await page.goto(`${browser.origin}/?${query}`);
  return page;
}

export async function waitForExit(page, timeout = 600000) {
  await page.waitForFunction(() => window.kivo && window.kivo.exitStatus !== null, null, {timeout, polling: 500});
  return page.evaluate(() => window.kivo.exitStatus);
}

export const gameLog = (page) => page.evaluate(() => window.kivo.log.join('\n'));

export async function readGameFile(page, path) {
  const base64 = await page.evaluate((file) => {
    const bytes = FS.readFile(file);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, path);
  return Buffer.from(base64, 'base64');
}

// The share of pixels of two PNGs of one size whose colour differs by more than threshold
// in a channel, decoded and compared by the browser.
export async function differingShare(page, first, second, threshold = 32) {
  return page.evaluate(async ({a, b, threshold}) => {
    const pixels = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return 1;
    let off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        if (Math.abs(x.data[i + c] - y.data[i + c]) > threshold) {
          off += 1;
          break;
        }
      }
    }
    return off / (x.width * x.height);
  }, {a: first.toString('base64'), b: second.toString('base64'), threshold});
}

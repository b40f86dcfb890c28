// The printable sheet in the browser: offered as a download, and the same sheet as the native
// game prints for the same pattern, read back with poppler's tools. The browser's language is
// American English, so both print on US Letter.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {gameLog, openBrowser, openGame, waitForExit} from './browser.mjs';

const nativeGame = process.env.KIVO_NATIVE_BINARY;
const nativeContent = process.env.KIVO_NATIVE_CONTENT;
const script = join(import.meta.dirname, 'scripts/sheet.txt');

let browser;
let folder;

before(async () => {
  assert.ok(nativeGame && nativeContent, 'KIVO_NATIVE_BINARY and KIVO_NATIVE_CONTENT name the native game');
  folder = mkdtempSync(join(tmpdir(), 'kivo-sheet-'));
  // Mesa leaks a little at exit, out of reach of the sanitizer's suppressions.
  execFileSync(nativeGame, ['--headless', '--script', script, '--content', nativeContent, '--data-dir', join(folder, 'data'),
                            '--size', '960x600', '--date', '2024-07-01'],
               {stdio: 'ignore', env: {...process.env, ASAN_OPTIONS: 'detect_leaks=0', LC_ALL: 'en_US.UTF-8',
                                       XDG_DOCUMENTS_DIR: join(folder, 'documents')}});
  browser = await openBrowser({port: 8184});
});

after(async () => {
  await browser?.close();
  if (folder) rmSync(folder, {recursive: true, force: true});
});

const pdfText = (file) => execFileSync('pdftotext', ['-layout', file, '-'], {encoding: 'utf8'});
const pdfInfo = (file) => execFileSync('pdfinfo', [file], {encoding: 'utf8'});

test('the printer button offers the sheet as a download, the same sheet as on the desktop', async () => {
  const page = await openGame(browser, 'headless&script=/tests/sheet.txt&size=960x600&date=2024-07-01');
  const download = await page.waitForEvent('download', {timeout: 300000});
  assert.equal(download.suggestedFilename(), 'sheet.pdf');
  const web = join(folder, 'web.pdf');
  await download.saveAs(web);
  assert.equal(await waitForExit(page), 0, await gameLog(page));
  await page.close();

  const native = join(folder, 'documents/KIVO/sheet.pdf');
  assert.match(pdfText(web), /Total/);
  assert.equal(pdfText(web), pdfText(native));
  const pages = (info) => info.match(/^Pages:\s+(\d+)$/m)[1] + ' ' + info.match(/^Page size:\s+(.*)$/m)[1];
  assert.match(pages(pdfInfo(web)), /\(letter\)/);
  assert.equal(pages(pdfInfo(web)), pages(pdfInfo(native)));
  assert.match(execFileSync('pdffonts', [web], {encoding: 'utf8'}), /DejaVuSans/);
  // With KIVO_SHOTS=FOLDER the web's sheet is left there, to be looked at.
  if (process.env.KIVO_SHOTS) copyFileSync(web, join(process.env.KIVO_SHOTS, 'sheet.pdf'));
});

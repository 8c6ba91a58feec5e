// How the page comes up: the module's code decoded from base64 with the
// browser's own decoder or without it, and a code that does not compile said
// in the page; the tabs where the module, which does not ask the page, places
// the pages; and the hidden tab pages built only after the first frame, or at
// once when shown before it, each as it would have been built at once.
import assert from 'node:assert/strict';
import { copyFile, cp, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import { ENGINES, freshSession, siteDir, startServer, waitUntil } from './lib/browsers.js';
import { nativeFixtures, pagePlayer, playNatively, programs, shownInPage } from './lib/programs.js';

const boy = programs.find((p) => p.key === 'boy');
const titles = ['财产', '物品', '人际', '说明'];

// In the page: every tab page's markup, in tab order.
function pagesInPage() {
  return [...document.querySelectorAll('[role=tabpanel]')].map((page) => page.innerHTML);
}

// In the page: holds back every animation frame until window.__releaseFrames().
function holdFrames() {
  const held = [];
  window.requestAnimationFrame = (callback) => held.push(callback);
  window.__releaseFrames = () => held.splice(0).forEach((callback) => callback(performance.now()));
}

for (const engine of ENGINES) {
  describe(`loading the page in ${engine}`, { timeout: 300_000 }, () => {
    let server, session, scratch, fixture;
    const { button, openProgram } = pagePlayer(() => session, () => server);

    before(async () => {
      let fixtures;
      ({ scratch, fixtures } = await nativeFixtures('load-test', [boy]));
      fixture = fixtures[boy.key];
      server = await startServer({ root: siteDir });
    });

    after(async () => {
      await session?.close();
      await server?.stop();
      await rm(scratch, { recursive: true, force: true });
    });

    // A fresh browser (or browser context, where the driver has them);
    // `prepare` runs in every page before its scripts (engines that can:
    // Chromium and Firefox). The page has no File System Access API, as most
    // browsers: files are picked with the file input.
    async function fresh(prepare = () => {}) {
      session = await freshSession(session, engine);
      if (!session.page) return;
      await session.page.evaluateOnNewDocument(() => { delete window.showOpenFilePicker; });
      await session.page.evaluateOnNewDocument(prepare);
    }

    test('base64 decodes to the same bytes with and without the browser\'s own decoder', async () => {
      await fresh();
      await openProgram(boy.page);
      const decoded = await session.evaluate(() => {
        // Every byte value, and every length modulo 3 (the padding).
        const bytes = Uint8Array.from({ length: 770 }, (_, i) => (i * 7 + (i >> 8)) & 0xff);
        const results = {};
        for (const length of [770, 769, 768, 1, 0]) {
          const text = btoa(String.fromCharCode(...bytes.subarray(0, length)));
          const own = Uint8Array.fromBase64;
          const withOwn = own ? [...bytesFromBase64(text)] : null;
          delete Uint8Array.fromBase64;
          try {
            results[length] = { withOwn, without: [...bytesFromBase64(text)], expected: [...bytes.subarray(0, length)] };
          } finally {
            if (own) Uint8Array.fromBase64 = own;
          }
        }
        return results;
      });
      for (const [length, { withOwn, without, expected }] of Object.entries(decoded)) {
        assert.deepEqual(without, expected, `${length} bytes without the browser's decoder`);
        if (withOwn) assert.deepEqual(withOwn, expected, `${length} bytes with the browser's decoder`);
      }
    });

    test('without the browser\'s base64 decoder the module still runs', { skip: engine === 'webkit' && 'WebKitWebDriver runs nothing before a page\'s scripts' }, async () => {
      await fresh(() => { delete Uint8Array.fromBase64; });
      await openProgram(boy.page);
      assert.equal(await session.evaluate(() => typeof Uint8Array.fromBase64), 'undefined');
      await session.find({ role: 'tab', name: '人际' });
      await session.find({ role: 'button', name: '打 开' });
      assert.deepEqual(await session.errors(), []);
    });

    test('a module that does not compile leaves no blank page: the page says the browser cannot run it', async () => {
      const broken = path.join(scratch, 'broken-site');
      await cp(siteDir, broken, { recursive: true });
      const script = path.join(broken, 'tavo.js');
      const code = await readFile(script, 'utf8');
      const notWasm = gzipSync(Buffer.from('not a module')).toString('base64');
      const withBrokenCode = code.replace(/TAVO_WASM=(["'`])[A-Za-z0-9+/=]+\1/, `TAVO_WASM="${notWasm}"`);
      assert.notEqual(withBrokenCode, code, 'the script holds the module\'s code as TAVO_WASM');
      await writeFile(script, withBrokenCode);
      const brokenServer = await startServer({ root: broken });
      try {
        await fresh();
        await session.open(`${brokenServer.url}${boy.page}.html`);
        await waitUntil('the page to give up', () => session.evaluate(() => document.documentElement.dataset.failed === 'true'));
        const said = await session.evaluate(() => {
          const line = document.getElementById('unsupported');
          return { hidden: line.hidden, role: line.getAttribute('role'), text: line.textContent, ready: document.documentElement.dataset.ready ?? null };
        });
        assert.deepEqual(said, { hidden: false, role: 'alert', text: '这个浏览器运行不了本程序，请换用较新的浏览器。', ready: null });
      } finally {
        await brokenServer.stop();
      }
    });

    test('the tabs are drawn where the module places the pages under them, each title whole', async () => {
      await fresh();
      await openProgram(boy.page);
      const drawn = await session.evaluate(() => {
        const control = document.querySelector('[role=tablist]').closest('[data-control]').getBoundingClientRect();
        const page = document.querySelector('[role=tabpanel]').getBoundingClientRect();
        return {
          tabs: [...document.querySelectorAll('[role=tab]')].map((tab) => {
            const r = tab.getBoundingClientRect();
            return { left: r.left - control.left, top: r.top - control.top, width: r.width, height: r.height, whole: tab.scrollWidth <= tab.clientWidth };
          }),
          pageTop: page.top - control.top,
        };
      });
      // Tabs of 42 px side by side from 2 px in; the selected one, the first,
      // raised by 2; the pages one pixel below the row.
      assert.deepEqual(drawn, {
        tabs: [0, 1, 2, 3].map((i) => ({ left: 2 + 42 * i, top: i === 0 ? 0 : 2, width: 42, height: i === 0 ? 22 : 20, whole: true })),
        pageTop: 23,
      });
    });

    test('tab pages shown, and given a file\'s values, before the first frame are the pages built after it', { skip: engine === 'webkit' && 'WebKitWebDriver runs nothing before a page\'s scripts' }, async () => {
      const file = path.join(scratch, boy.fileName);
      await copyFile(fixture, file);
      const loaded = await playNatively(boy, fixture, [`${boy.opener}=click`, 'dump'], scratch);

      const moneyShown = async () => (await session.evaluate(shownInPage)).some((v) => v.startsWith('金  钱：') && v !== '金  钱：=0');

      // Built after the first frame, as a page comes up, then given the file's values.
      await fresh();
      await openProgram(boy.page);
      await session.upload(await button(boy.open), file);
      await waitUntil('the loaded file', () => session.evaluate(shownInPage).then((shown) => JSON.stringify(shown) === JSON.stringify(loaded.shown)));
      const builtAfter = await session.evaluate(pagesInPage);
      assert.equal(builtAfter.length, titles.length);

      // No frame yet: the window is there, the hidden pages wait.
      await fresh(holdFrames);
      await session.open(`${server.url}${boy.page}.html`);
      await waitUntil('the window', () => session.evaluate(() => performance.getEntriesByName('tavo-ready').length > 0));
      assert.equal(await session.evaluate(() => document.documentElement.dataset.ready), undefined);
      assert.deepEqual((await session.evaluate(pagesInPage)).map((html) => html === ''), [false, true, true, true],
        'only the page shown is built before the first frame');
      // A file opened then gives its values to pages not built yet; each is
      // built when its tab is pressed.
      await session.upload(await button(boy.open), file);
      await waitUntil('the loaded file', moneyShown);
      for (const title of titles.slice(1)) {
        await waitUntil(`the page ${title}`, () => session.evaluate((name) => {
          const tab = [...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === name);
          const page = document.getElementById(tab.getAttribute('aria-controls'));
          if (page.hidden) tab.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
          return !page.hidden && page.innerHTML !== '';
        }, title));
      }
      assert.deepEqual(await session.evaluate(shownInPage), loaded.shown, 'every value of the file, on pages built when shown');
      await session.evaluate(() => window.__releaseFrames());
      await waitUntil('the page ready', () => session.evaluate(() => document.documentElement.dataset.ready === 'true'));
      assert.deepEqual(await session.evaluate(pagesInPage), builtAfter, 'the pages built when shown are the pages built after the first frame');
      assert.deepEqual(await session.evaluate(shownInPage), loaded.shown);
      assert.deepEqual(await session.errors(), []);
    });
  });
}

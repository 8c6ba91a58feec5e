// What the page does with the network: no request once loaded, a second
// visit without a network, a new version replacing the kept files, a page
// opened from disk.
import assert from 'node:assert/strict';
import { copyFile, cp, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ENGINES, freshSession, siteDir, startServer, waitUntil } from './lib/browsers.js';
import { nativeFixtures, pagePlayer, playNatively, programs, shownInPage } from './lib/programs.js';

const girl = programs.find((p) => p.key === 'girl');

for (const engine of ENGINES) {
  describe(`the network and files in ${engine}`, { timeout: 300_000 }, () => {
    let server, session, scratch, fixture;
    const { button, play, openProgram, openFile, messageBox } = pagePlayer(() => session, () => server);

    before(async () => {
      let fixtures;
      ({ scratch, fixtures } = await nativeFixtures('offline-test', [girl]));
      fixture = fixtures[girl.key];
      server = await startServer({ root: siteDir });
    });

    after(async () => {
      await session?.close();
      await server?.stop();
      await rm(scratch, { recursive: true, force: true });
    });

    // A fresh start for each test: a service worker or a picker stand-in
    // of one test stays out of the next.
    // `prepare` runs in every page before its scripts (Chromium and Firefox);
    // by default the page has no File System Access API, as most browsers.
    async function fresh(...prepare) {
      session = await freshSession(session, engine);
      const noApi = () => { delete window.showOpenFilePicker; };
      if (session.page) await session.page.evaluateOnNewDocument(...(prepare.length > 0 ? prepare : [noApi]));
    }

    // Opens the girl editor's fixture, plays the edits, saves as a download:
    // the bytes must be the native ones.
    async function editAndDownload() {
      const file = path.join(scratch, girl.fileName);
      await copyFile(fixture, file);
      await session.upload(await button(girl.open), file);
      const native = await playNatively(girl, fixture, [`${girl.opener}=click`, ...girl.edits.map((e) => e.at), girl.saveAt], scratch);
      await waitUntil('the loaded file', async () => (await session.evaluate(shownInPage)).some((v) => v.startsWith('金钱：') && v !== '金钱：=0'));
      for (const edit of girl.edits) await play(edit);
      const saved = await session.download(await button(girl.save));
      assert.ok(saved.bytes.equals(native.bytes), 'the downloaded bytes are the native ones');
      assert.equal((await messageBox()).text, girl.savedAsDownload);
    }

    test('after load, opening, editing and saving make no request', async () => {
      await fresh();
      await openProgram(girl.page);
      // Loaded means with the offline copy kept: a first visit fetches every file for it.
      await waitUntil('the offline copy', () => session.evaluate(() => document.documentElement.dataset.offline === 'true'));
      await session.startRecordingRequests();
      server.requests.length = 0;
      assert.equal(await session.evaluate(() => fetch('index.html').then(() => 'fetched', () => 'refused')), 'refused',
        'the Content-Security-Policy refuses a request');
      await editAndDownload();
      // The download's blob: address is the page's own memory, not a request.
      assert.deepEqual((await session.recordedRequests()).filter((url) => !url.startsWith('blob:')), []);
      assert.deepEqual(server.requests, []);
    });

    test('loaded once, the page works offline: reload, open, edit, save', { skip: engine === 'webkit' && 'WebKitGTK\'s driver has no offline mode' }, async () => {
      await fresh();
      await session.open(`${server.url}index.html`);
      await waitUntil('the offline copy', () => session.evaluate(() => document.documentElement.dataset.offline === 'true'));
      await openProgram(girl.page);
      await waitUntil('the worker in charge', () => session.evaluate(() => navigator.serviceWorker.controller !== null));
      server.setOffline(true);
      await session.setOffline(true);
      try {
        server.requests.length = 0;
        await session.reload();
        await waitUntil('the program', () => session.evaluate(() => document.documentElement.dataset.ready === 'true'));
        await editAndDownload();
        assert.deepEqual(server.requests, []);
      } finally {
        await session.setOffline(false);
        server.setOffline(false);
      }
    });

    test('a new version of the site replaces the files kept for offline use, and only its own', async () => {
      // Two copies of the site on one origin, each in a folder of its own.
      const origin = path.join(scratch, 'origin');
      await cp(siteDir, path.join(origin, 'a'), { recursive: true });
      await cp(siteDir, path.join(origin, 'b'), { recursive: true });
      const second = await startServer({ root: origin });
      const kept = async () => (await session.evaluate(() => caches.keys())).sort();
      const visit = async (copy) => {
        await session.open(`${second.url}${copy}/index.html`);
        await waitUntil('the offline copy', () => session.evaluate(() => document.documentElement.dataset.offline === 'true'));
      };
      try {
        await fresh();
        await visit('b');
        const [otherCopy] = await kept();
        await visit('a');
        const [ownCopy] = (await kept()).filter((k) => k !== otherCopy);
        assert.deepEqual(await kept(), [ownCopy, otherCopy].sort());
        // What build-site.sh makes of a new version: other files, another worker.
        const index = path.join(origin, 'a', 'index.html');
        await writeFile(index, (await readFile(index, 'utf8')).replace(/版本 [0-9.]+/, '版本 99.0'));
        const worker = path.join(origin, 'a', 'sw.js');
        const version = ownCopy.split(' ').pop();
        await writeFile(worker, (await readFile(worker, 'utf8')).replace(version, '99.0'));
        await session.reload();
        const replaced = ownCopy.replace(version, '99.0');
        await waitUntil('the new files, and the other copy\'s kept', async () =>
          JSON.stringify(await kept()) === JSON.stringify([replaced, otherCopy].sort()));
        await session.reload();
        assert.match(await session.evaluate(() => document.querySelector('.version').textContent), /版本 99\.0/);
      } finally {
        await second.stop();
      }
    });

    test('opened from disk (file://), a page runs: open, edit, save', async () => {
      await fresh();
      await session.openProgramPage(`file://${path.join(siteDir, `${girl.page}.html`)}`);
      await editAndDownload();
      assert.deepEqual(await session.errors(), []);
    });

    test('on a phone\'s screen the window fits its width', { skip: engine !== 'chromium' && 'phone emulation is Chromium\'s' }, async () => {
      await fresh();
      await session.emulatePhone();
      await openProgram('TavoSaveEditor');
      const fit = await session.evaluate(() => ({
        window: document.querySelector('#program > .window').getBoundingClientRect().right,
        screen: document.documentElement.clientWidth,
      }));
      assert.ok(fit.window <= fit.screen, `the window ends at ${fit.window} px on a screen ${fit.screen} px wide`);
      await session.screenshot('TavoSaveEditor-phone');
    });
  });
}

// The browser driver module on a page of its own, in every engine: each
// thing the suite's tests do to a page, done once and checked.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { ENGINES, launch, startServer, waitUntil } from './lib/browsers.js';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixture');

for (const engine of ENGINES) {
  describe(`driving ${engine}`, { timeout: 180_000 }, () => {
    let server, session, scratch, url, started;
    const status = async () => (await session.find('#status')).text();
    const statusBecomes = (text) => waitUntil(`status "${text}" in ${engine}`, async () => (await status()) === text);
    const button = (name) => session.find({ role: 'button', name });

    before(async () => {
      started = Date.now();
      scratch = await mkdtemp(path.join(os.tmpdir(), 'driver-test-'));
      server = await startServer({ root: fixture });
      url = server.url;
      session = await launch(engine);
      process.stderr.write(`${engine}: started in ${Date.now() - started} ms\n`);
    });

    after(async () => {
      await session?.close();
      await server?.stop();
      await rm(scratch, { recursive: true, force: true });
      process.stderr.write(`${engine}: started, tested and closed in ${Date.now() - started} ms\n`);
    });

    test('opens a page whose wasm instantiates from its stream', async () => {
      await session.open(url);
      await statusBecomes('ready');
      assert.equal(await session.evaluate(() => document.title), '驱动测试页');
      assert.deepEqual(await session.evaluate(() => [innerWidth, innerHeight]), [1024, 768]);
      assert.deepEqual(server.requests.map((r) => `${r.method} ${r.path}`).sort(),
                       ['GET /', 'GET /empty.wasm', 'GET /fixture.css', 'GET /fixture.js']);
    });

    test('finds controls by role and accessible name, and by CSS', async () => {
      await session.open(url);
      assert.ok(await (await button('Ask')).sameAs(await session.find('#ask')));
      assert.ok(await (await session.find({ role: 'textbox', name: 'Name' })).sameAs(await session.find('#name')));
      assert.ok(await (await session.find({ role: 'combobox', name: 'Crop' })).sameAs(await session.find('#crop')));
      assert.ok(await (await session.find({ role: 'tab', name: 'Two' })).sameAs(await session.find('#tab-two')));
      assert.ok(await (await session.find({ role: 'heading', name: '驱动测试页' })).sameAs(await session.find('h1')));
      assert.equal(await session.query({ role: 'button', name: 'Open' }), null, 'names match whole');
      assert.equal(await session.query({ role: 'textbox', name: 'Crop' }), null, 'roles match');
      assert.equal((await session.findAll({ role: 'tab', name: 'One' })).length, 1);
      assert.equal((await session.findAll('button')).length, 7);
    });

    test('Tab and Shift+Tab follow the page order, arrows move along the tabs, Enter and Escape', async () => {
      await session.open(url);
      const order = ['#name', '#crop', '#tab-one', '#open', '#save', '#ask', '#ping'];
      await (await session.find(order[0])).focus();
      for (const next of order.slice(1)) {
        await session.press('Tab');
        assert.ok(await (await session.find(next)).sameAs(await session.focused()), `Tab to ${next}`);
      }
      for (const previous of order.slice(0, -1).reverse()) {
        await session.press('Shift+Tab');
        assert.ok(await (await session.find(previous)).sameAs(await session.focused()), `Shift+Tab to ${previous}`);
      }
      await (await session.find('#tab-one')).focus();
      await session.press('ArrowRight');
      const two = await session.find({ role: 'tab', name: 'Two' });
      assert.ok(await two.sameAs(await session.focused()));
      assert.equal(await two.attribute('aria-selected'), 'true');
      await session.press('ArrowLeft');
      assert.ok(await (await session.find('#tab-one')).sameAs(await session.focused()));

      await (await button('Ask')).focus();
      await session.press('Enter');
      assert.match(await (await session.waitForDialog()).text(), /^You chose 保留原值\.\s+OK$/);
      await session.press('Escape');
      await session.waitForNoDialog();
      await statusBecomes('closed: cancel');
    });

    test('types text, chooses a row, reads the modal dialog and screenshots it', async () => {
      await session.open(url);
      const name = await session.find({ role: 'textbox', name: 'Name' });
      await name.click();
      await name.type('ab 中文');
      assert.equal(await name.value(), 'ab 中文');
      await name.clear();
      await session.type('xy');
      assert.equal(await name.value(), 'xy');
      await session.press('Tab');
      await statusBecomes('name: xy');
      const crop = await session.find({ role: 'combobox', name: 'Crop' });
      await crop.select('Potato');
      assert.equal(await crop.value(), 'Potato');
      await statusBecomes('crop: Potato');
      await assert.rejects(crop.select('Carrot'), /no row "Carrot" in the list: "保留原值", "Turnip", "Potato"/);
      await (await button('Ask')).click();
      const dialog = await session.waitForDialog();
      assert.match(await dialog.text(), /^You chose Potato\./);
      const png = await readFile(await session.screenshot('driver-dialog'));
      assert.equal(png.subarray(1, 4).toString(), 'PNG');
      assert.ok(png.readUInt32BE(16) >= 800, `a screenshot ${png.readUInt32BE(16)} px wide`);
      await readFile(await dialog.screenshot('driver-dialog-alone'));
      await (await session.find({ role: 'button', name: 'OK' })).click();
      await session.waitForNoDialog();
      await statusBecomes('closed: ok');
    });

    test('opens a file through the picker and saves it as a real download and as a blob', async () => {
      const original = Buffer.from(Array.from({ length: 300 }, (_, i) => (i * 7) & 0xff));
      const file = path.join(scratch, '存档 1.sav');
      await writeFile(file, original);
      await session.open(url);
      await session.upload(await button('Open…'), file);
      await statusBecomes(`opened 存档 1.sav, ${original.length} bytes`);
      assert.equal(await session.evaluate(() => window.pickerCancelled ?? false), false, 'the picker answered cancel');
      await (await session.find('#name')).type('改');
      const expected = Buffer.concat([original, Buffer.from('改')]);
      for (const via of ['file', 'blob']) {
        const saved = await session.download(await button('Save'), { via });
        assert.equal(saved.name, '存档 1.sav', via);
        assert.ok(saved.bytes.equals(expected), `${via}: the saved bytes`);
      }
    });

    test('records the requests made after load', async () => {
      await session.open(url);
      await statusBecomes('ready');
      await session.startRecordingRequests();
      server.requests.length = 0;
      await (await button('Ping')).click();
      await statusBecomes('ping: pong');
      assert.deepEqual(await session.recordedRequests(), [`${url}ping.txt`]);
      assert.deepEqual(server.requests, [{ method: 'GET', path: '/ping.txt' }]);

      // A service worker's own fetch.
      await session.evaluate(() => navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready));
      await session.startRecordingRequests();
      server.requests.length = 0;
      const answer = await session.evaluate(() => new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('message', (event) => resolve(event.data));
        navigator.serviceWorker.ready.then((registration) => registration.active.postMessage('ping.txt'));
      }));
      assert.equal(answer, 'pong');
      assert.deepEqual(server.requests, [{ method: 'GET', path: '/ping.txt' }]);
      assert.deepEqual(await session.recordedRequests(), session.supports.workerRequests ? [`${url}ping.txt`] : []);
      await session.evaluate(() => navigator.serviceWorker.ready.then((registration) => registration.unregister()));
    });

    test('the page sees the network gone: the server dropping connections, the engine offline', async () => {
      await session.open(url);
      const ping = await button('Ping');
      server.setOffline(true);
      await ping.click();
      await statusBecomes('ping failed');
      server.setOffline(false);
      await ping.click();
      await statusBecomes('ping: pong');
      if (!session.supports.offline) return assert.rejects(session.setOffline(true), /not in/);
      await session.setOffline(true);
      await ping.click();
      await statusBecomes('ping failed');
      await session.setOffline(false);
      await ping.click();
      await statusBecomes('ping: pong');
    });

    test('a program page opens in a new browser when a crashed web process ended the session', { skip: engine !== 'webkit' && 'only WebKit\'s driver ends its session on a crash' }, async () => {
      await session.openProgramPage(url);
      session.crashWebProcess();
      await session.openProgramPage(url);
      assert.equal(await status(), 'ready');
    });

    test('tells of uncaught errors in the page', async () => {
      await session.open(url);
      await session.evaluate(() => {
        setTimeout(() => { throw new Error('thrown late'); });
        Promise.reject(new Error('never caught'));
      });
      await waitUntil('both errors', async () => (await session.errors()).length >= 2);
      const errors = (await session.errors()).join('\n');
      assert.match(errors, /thrown late/);
      assert.match(errors, /never caught/);
    });

    test('emulates a phone: viewport, device scale, touch', { skip: !['chromium'].includes(engine) && 'phone emulation is Chromium\'s' }, async () => {
      await session.emulatePhone();
      await session.open(url);
      const screen = await session.evaluate(() => ({
        width: innerWidth,
        scale: devicePixelRatio,
        coarse: matchMedia('(pointer: coarse)').matches,
        touch: navigator.maxTouchPoints > 0,
      }));
      assert.deepEqual(screen, { width: 390, scale: 3, coarse: true, touch: true });
      await (await button('Ask')).tap();
      await session.waitForDialog();
      const png = await readFile(await session.screenshot('driver-phone'));
      assert.equal(png.readUInt32BE(16), 390 * 3);
    });
  });
}

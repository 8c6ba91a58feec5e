// Files the platform hands a program's page: dropped anywhere on it (with
// the hint shown while one is dragged over), opened with the installed page
// (the manifest's file handlers and launchQueue), and the new file handed
// back through the share sheet where the browser can share files. What the
// page shows and writes is the native program's (web_native_player).
import assert from 'node:assert/strict';
import { readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ENGINES, launch, siteDir, startServer, waitUntil } from './lib/browsers.js';
import { readOpfsFile, writeOpfsFile } from './lib/opfs-picker.js';
import { downloadPathBrowser, nativeFixtures, nativeRuns, pagePlayer, playNatively, programs, shownInPage } from './lib/programs.js';

const editors = programs.filter((p) => p.key !== 'rom');
const patcher = programs.find((p) => p.key === 'rom');
// The layer's hint, as the player reads it.
const dropHint = '松开鼠标即可打开这个文件';
// What each program says when its new file went to the share sheet.
const savedAsShared = {
  girl: '修改后的存档已分享出去，请用它替换原来的存档!',
  boy: '修改后的存档已分享出去，请用它替换原来的存档',
  rom: '修改后的ROM已分享出去，请用它替换原来的ROM文件!',
};
// Where edits start: a tabbed window's first page.
const firstPage = { boy: { role: 'tab', name: '财产' } };

// In the page: a file manager's drag of a file named `name` holding `base64`
// over the window, then dropped on it. Answers the hint the page showed
// while the file was over it.
function dragAndDrop(name, base64) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const data = new DataTransfer();
  data.items.add(new File([bytes], name, { type: 'application/octet-stream' }));
  const target = document.querySelector('#program .client');
  const fire = (type) => target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
  fire('dragenter');
  fire('dragover');
  const hint = document.querySelector('.drophint');
  const shown = hint && !hint.hidden && getComputedStyle(hint).display !== 'none' ? hint.textContent : null;
  fire('drop');
  return { shown, hiddenAfter: !hint || hint.hidden };
}

// In the page: a share sheet that takes every file and keeps what it was given.
function standInShareSheet() {
  window.tavoShared = [];
  navigator.canShare = (data) => Array.isArray(data?.files) && data.files.length > 0;
  navigator.share = async (data) => {
    for (const file of data.files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      window.tavoShared.push({ name: file.name, base64: btoa(text) });
    }
  };
}

for (const engine of ENGINES) {
  describe(`files handed to the page in ${engine}`, { timeout: 600_000 }, () => {
    let scratch, fixtures;
    const native = {};  // program key → { original, loaded, saved }
    const { session, server } = downloadPathBrowser(engine);
    const { button, play, openProgram, messageBox } = pagePlayer(session, server);

    before(async () => {
      ({ scratch, fixtures } = await nativeFixtures(`open-files-${engine}`));
      for (const program of programs) native[program.key] = await nativeRuns(program, fixtures[program.key], scratch);
    });

    after(async () => {
      await rm(scratch, { recursive: true, force: true });
    });

    const drop = (program, bytes = native[program.key].original) =>
      session().evaluate(dragAndDrop, program.fileName, bytes.toString('base64'));
    const showsLoaded = (program) => waitUntil('the loaded values', async () =>
      JSON.stringify(await session().evaluate(shownInPage)) === JSON.stringify(native[program.key].loaded.shown));

    for (const program of editors) {
      test(`${program.page}: a file dropped on the page opens, every control shows its value, and the share sheet gets the new file`, async () => {
        await openProgram(program.page);
        const dropped = await drop(program);
        assert.deepEqual(dropped, { shown: dropHint, hiddenAfter: true }, 'the hint while the file is over the page');
        await showsLoaded(program);

        await session().evaluate(standInShareSheet);
        if (firstPage[program.key]) await play(firstPage[program.key]);
        for (const e of program.edits) await play(e);
        await (await button(program.save)).click();
        assert.deepEqual(await messageBox(), { caption: program.page, icon: 0, text: savedAsShared[program.key], focused: '确定' });
        const shared = await session().evaluate(() => window.tavoShared);
        assert.equal(shared.length, 1);
        assert.equal(shared[0].name, program.fileName);
        assert.ok(Buffer.from(shared[0].base64, 'base64').equals(native[program.key].saved.bytes), 'the shared bytes are the native new state');
        assert.deepEqual(await session().errors(), []);
      });

      test(`${program.page}: a cartridge image dropped on an editor is refused as one picked in the file dialog`, async () => {
        const image = Buffer.alloc(653046, 0xff);
        const imageFile = path.join(scratch, `image-${program.key}.gba`);
        await writeFile(imageFile, image);
        const picked = await playNatively({ ...program, fileName: 'game.gba' }, imageFile, [`${program.opener}=click`], scratch);
        assert.equal(picked.messages.length, 1, 'the native program refuses the image');
        await openProgram(program.page);
        await session().evaluate(dragAndDrop, 'game.gba', image.toString('base64'));
        assert.deepEqual(await messageBox(), { caption: program.page, icon: picked.messages[0].icon, text: picked.messages[0].text, focused: '确定' });
        assert.equal(await (await button(program.save)).property('disabled'), true, 'the save button stays disabled');
        assert.deepEqual(await session().errors(), []);
      });
    }

    test('KCheatFile: a dropped image is chosen, and its write without a share sheet is the download as before', async () => {
      await openProgram(patcher.page);
      await drop(patcher);
      const written = await session().download(await button(patcher.save), { via: 'blob' });
      assert.equal(written.name, patcher.fileName);
      assert.ok(written.bytes.equals(native.rom.saved.bytes), 'the downloaded bytes are the native ones');
      assert.deepEqual(await messageBox(), { caption: patcher.page, icon: 0, text: patcher.savedAsDownload, focused: '确定' });
      assert.deepEqual(await session().errors(), []);
    });
  });
}

// Opened with the installed page: the manifest's file handlers, and the
// file handed over through launchQueue with its handle (Chromium alone has
// both), so that the save goes back into the same file.
describe('the installed page as the handler of save and image files in chromium', { timeout: 300_000, skip: !ENGINES.includes('chromium') && 'Chromium alone has file handlers' }, () => {
  let server, session, scratch, fixtures;
  const native = {};
  const { button, play, openProgram, messageBox } = pagePlayer(() => session, () => server);

  before(async () => {
    ({ scratch, fixtures } = await nativeFixtures('open-files-launch', editors));
    for (const program of editors) native[program.key] = await nativeRuns(program, fixtures[program.key], scratch);
    server = await startServer({ root: siteDir });
    session = await launch('chromium');
    // The browser hands the launch's files to the consumer the page sets.
    await session.page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'launchQueue', { value: { setConsumer: (consumer) => { window.tavoLaunch = consumer; } } });
    });
  });

  after(async () => {
    await session?.close();
    await server?.stop();
    await rm(scratch, { recursive: true, force: true });
  });

  test('the manifest declares .sav for the two editors and .gba for the patcher, and Chromium finds no error in it', async () => {
    const manifest = JSON.parse(await readFile(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    const handled = manifest.file_handlers.map((h) => [h.action, Object.values(h.accept).flat().join(' ')]);
    assert.deepEqual(handled, [
      ['./TavoSaveEditor.html', '.sav'], ['./mmTavoSaveEditor.html', '.sav'], ['./KCheatFile.html', '.gba'],
    ]);
    await openProgram('KCheatFile');
    const cdp = await session.page.createCDPSession();
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.ok(JSON.parse(data).file_handlers.length === 3);
  });

  for (const program of editors) {
    test(`${program.page}: a file handed over by launchQueue opens, and the save writes back into it`, async () => {
      await openProgram(program.page);
      await session.evaluate(writeOpfsFile, program.fileName, native[program.key].original.toString('base64'));
      await session.evaluate(async (name) => {
        const handle = await (await navigator.storage.getDirectory()).getFileHandle(name);
        window.tavoLaunch({ files: [handle] });
      }, program.fileName);
      await waitUntil('the loaded values', async () =>
        JSON.stringify(await session.evaluate(shownInPage)) === JSON.stringify(native[program.key].loaded.shown));
      if (firstPage[program.key]) await play(firstPage[program.key]);
      for (const e of program.edits) await play(e);
      await (await button(program.save)).click();
      assert.deepEqual(await messageBox(), { caption: program.page, icon: 0, text: program.savedInPlace, focused: '确定' });
      const written = Buffer.from(await session.evaluate(readOpfsFile, program.fileName), 'base64');
      assert.ok(written.equals(native[program.key].saved.bytes), 'the same file holds the native new state');
      assert.deepEqual(await session.errors(), []);
    });
  }
});

// A save in the browser ends with the file exactly as it was or exactly in
// the new state, and the message says which, whatever the browser or the
// player does: the write permission declined, a write() or close() failing,
// Save pressed twice in one go, the file removed or changed by another
// program after it was opened, a file far too long. Saving into the picked
// file goes through the test's stand-in for the File System Access picker
// (Chromium: tests/web/lib/opfs-picker.js); the download path runs in every
// engine. The new state is the native program's (web_native_player) for the
// same edits.
import assert from 'node:assert/strict';
import { copyFile, rm } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ENGINES, freshSession, launch, siteDir, startServer, waitUntil } from './lib/browsers.js';
import { installOpfsPicker, readOpfsFile, writeOpfsFile } from './lib/opfs-picker.js';
import { nativeFixtures, nativeRuns, pagePlayer, programs, shownInPage } from './lib/programs.js';

const editors = programs.filter((p) => p.key !== 'rom');
// The bytes of each edition's table (README), every one written by a save.
const tableBytes = { girl: 48, boy: 109 };
// Where edits start: a tabbed window's first page.
const firstPage = { boy: { role: 'tab', name: '财产' } };

// What the player reads when nothing was written, by the browser's refusal.
const unchanged = (program, reason) => `文件“${program.fileName}”：${reason}。没有写入任何数据。`;

function suite(engine) {
  let server, session, scratch, fixtures;
  const { button, play, openProgram, messageBox } = pagePlayer(() => session, () => server);
  const native = {};  // program key → { loaded, saved }: what the native program shows and writes

  before(async () => {
    ({ scratch, fixtures } = await nativeFixtures(`save-promise-${engine}`, editors));
    for (const program of editors) native[program.key] = await nativeRuns(program, fixtures[program.key], scratch);
    server = await startServer({ root: siteDir });
  });

  after(async () => {
    await session?.close();
    await server?.stop();
    await rm(scratch, { recursive: true, force: true });
  });

  return { button, play, openProgram, messageBox, native, session: () => session, setSession: (s) => { session = s; }, scratch: () => scratch, fixtures: () => fixtures };
}

// The File System Access path, where Chromium has it.
describe('the save promise on the File System Access path in chromium', { timeout: 600_000, skip: !ENGINES.includes('chromium') && 'Chromium alone has the API' }, () => {
  const s = suite('chromium');
  const { button, play, openProgram, messageBox, native } = s;
  const session = () => s.session();

  const putFile = (name, bytes) => session().evaluate(writeOpfsFile, name, bytes.toString('base64'));
  const fileNow = async (name) => Buffer.from(await session().evaluate(readOpfsFile, name), 'base64');
  const setInPage = (values) => session().evaluate((v) => Object.assign(window, v), values);

  // A fresh browser context with the stand-in picker, the program open on
  // its fixture put into the origin-private file system, its values shown.
  async function openInPlace(program) {
    s.setSession(await freshSession(session(), 'chromium'));
    await session().page.evaluateOnNewDocument(installOpfsPicker, program.fileName);
    await openProgram(program.page);
    await putFile(program.fileName, native[program.key].original);
    await (await button(program.open)).click();
    await waitUntil('the loaded values', async () =>
      JSON.stringify(await session().evaluate(shownInPage)) === JSON.stringify(native[program.key].loaded.shown));
  }

  async function edit(program, edits = program.edits) {
    if (firstPage[program.key]) await play(firstPage[program.key]);
    for (const e of edits) await play(e);
  }

  async function saved(program) {
    await (await button(program.save)).click();
    return messageBox();
  }

  const faults = [
    { fault: 'createWritable', says: (p) => unchanged(p, '浏览器没有允许本页写入该文件') },
    { fault: 'secondWrite', says: (p) => unchanged(p, '写入文件失败') },
    { fault: 'close', says: (p) => unchanged(p, '磁盘空间不足，写入失败') },
  ];

  for (const program of editors) {
    test(`${program.page}: saved in place, the file holds the native bytes; another program's change since is refused and kept`, async () => {
      await openInPlace(program);
      await edit(program);
      assert.deepEqual(await saved(program), { caption: program.page, icon: 0, text: program.savedInPlace, focused: '确定' });
      const written = await fileNow(program.fileName);
      assert.ok(written.equals(native[program.key].saved.bytes), 'the file holds the native bytes');
      assert.ok(await session().evaluate(() => window.tavoWrites) < tableBytes[program.key], 'neighbouring bytes go in one write()');

      // Another program writes a byte of the table: the next save refuses and writes nothing.
      const offset = written.findIndex((b, i) => b !== native[program.key].original[i]);
      const theirs = Buffer.from(written);
      theirs[offset] ^= 0xff;
      await putFile(program.fileName, theirs);
      await edit(program, [program.edits[0]]);
      assert.deepEqual(await saved(program), {
        caption: program.page, icon: 2, focused: '确定',
        text: `文件“${program.fileName}”：文件在打开之后已被其他程序（例如模拟器）修改，为免损坏存档，本次没有写入任何数据。请重新打开该文件。`,
      });
      assert.ok((await fileNow(program.fileName)).equals(theirs), 'their bytes kept');
      assert.deepEqual(await session().errors(), []);
    });

    test(`${program.page}: another program's write right after the page's is found by reading the file back, never told as saved`, async () => {
      await openInPlace(program);
      await edit(program);
      const { original, saved: { bytes: fresh } } = native[program.key];
      const position = fresh.findIndex((b, i) => b !== original[i]);
      await setInPage({ tavoRacingWrite: { position, byte: fresh[position] ^ 0xff } });
      assert.deepEqual(await saved(program), {
        caption: program.page, icon: 2, focused: '确定',
        text: `文件“${program.fileName}”：写入期间另一个程序（例如模拟器）也写入了该文件，本次修改没有完成。请重新打开该文件。` +
          '文件中可能混有两个程序写入的数据，如果存档出错，请用您备份的副本恢复。',
      });
      const theirs = Buffer.from(fresh);
      theirs[position] ^= 0xff;
      assert.ok((await fileNow(program.fileName)).equals(theirs), 'their byte kept, not overwritten');
      assert.deepEqual(await session().errors(), []);
    });

    test(`${program.page}: each write the browser refuses is told, the file unchanged, and a retry in the window writes the new state`, async () => {
      for (const { fault, says } of faults) {
        await openInPlace(program);
        await edit(program);
        await setInPage({ tavoWriteFault: fault });
        assert.deepEqual(await saved(program), { caption: program.page, icon: 2, text: says(program), focused: '确定' }, fault);
        assert.ok((await fileNow(program.fileName)).equals(native[program.key].original), `${fault}: the file unchanged`);
        await setInPage({ tavoWriteFault: null });
        assert.deepEqual(await saved(program), { caption: program.page, icon: 0, text: program.savedInPlace, focused: '确定' }, `${fault}: the retry`);
        assert.ok((await fileNow(program.fileName)).equals(native[program.key].saved.bytes), `${fault}: the retry writes the new state`);
        assert.deepEqual(await session().errors(), [], fault);
      }
    });

    test(`${program.page}: Save pressed twice in one go gives one message and the new state`, async () => {
      await openInPlace(program);
      await edit(program);
      await session().evaluate((b) => { b.click(); b.click(); }, await button(program.save));
      assert.deepEqual(await messageBox(), { caption: program.page, icon: 0, text: program.savedInPlace, focused: '确定' });
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await session().evaluate(() => document.querySelectorAll('dialog[open]').length), 0, 'one message');
      assert.ok((await fileNow(program.fileName)).equals(native[program.key].saved.bytes), 'the file holds the new state');
    });

    test(`${program.page}: a file removed since it was opened is told at once, and another file opens after`, async () => {
      await openInPlace(program);
      await edit(program);
      await session().evaluate(async (name) => (await navigator.storage.getDirectory()).removeEntry(name), program.fileName);
      const started = Date.now();
      assert.deepEqual(await saved(program), { caption: program.page, icon: 2, text: `文件“${program.fileName}”：文件不存在。`, focused: '确定' });
      assert.ok(Date.now() - started < 2000, 'the message came at once');
      await putFile('other.sav', native[program.key].original);
      await setInPage({ tavoPicks: 'other.sav' });
      await (await button(program.open)).click();
      await waitUntil('the other file\'s values', async () =>
        JSON.stringify(await session().evaluate(shownInPage)) === JSON.stringify(native[program.key].loaded.shown));
      await edit(program);
      assert.deepEqual(await saved(program), { caption: program.page, icon: 0, text: program.savedInPlace, focused: '确定' });
      assert.ok((await fileNow('other.sav')).equals(native[program.key].saved.bytes));
      assert.deepEqual(await session().errors(), []);
    });

    test(`${program.page}: a file far longer than a save is refused by its length before a byte of it is read`, async () => {
      await openInPlace(program);
      const long = Buffer.alloc(600 * 1024, 0xff);
      for (const { what, size, prepare } of [
        { what: '600 KiB', size: long.length, prepare: () => putFile('long.sav', long) },
        { what: '5 GiB', size: 5 * 2 ** 30, prepare: () => setInPage({ tavoStandInFile: { name: 'long.sav', size: 5 * 2 ** 30, slice: () => new Blob([]), arrayBuffer: async () => new ArrayBuffer(0) } }) },
      ]) {
        await prepare();
        await setInPage({ tavoPicks: what === '600 KiB' ? 'long.sav' : program.fileName, tavoSlices: 0 });
        const before = JSON.stringify(await session().evaluate(shownInPage));
        await (await button(program.open)).click();
        const name = what === '600 KiB' ? 'long.sav' : program.fileName;
        assert.deepEqual(await messageBox(), {
          caption: program.page, icon: 2, focused: '确定',
          text: `文件“${name}”：文件太大，不可能是存档（可能是游戏ROM或即时存档），有 ${size} 字节，最多应有 524288 字节。`,
        }, what);
        assert.equal(await session().evaluate(() => window.tavoSlices), 0, `${what}: no byte read`);
        assert.equal(JSON.stringify(await session().evaluate(shownInPage)), before, `${what}: the values shown stay`);
        await setInPage({ tavoStandInFile: null });
      }
      assert.deepEqual(await session().errors(), []);
    });
  }

  test('a picker the browser refuses to open is told, and the page goes on', async () => {
    const program = editors[0];
    await openInPlace(program);
    await setInPage({ tavoPickerRefusal: 'SecurityError' });
    await (await button(program.open)).click();
    assert.deepEqual(await messageBox(), {
      caption: program.page, icon: 2, focused: '确定', text: '浏览器没有打开选择文件的窗口（SecurityError），没有打开任何文件。',
    });
    await setInPage({ tavoPickerRefusal: 'AbortError' });
    await (await button(program.open)).click();
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await session().evaluate(() => document.querySelectorAll('dialog[open]').length), 0, 'a cancel says nothing');
    assert.deepEqual(await session().errors(), []);
  });
});

// The download path, in every engine: two presses in one go give no false
// message and no torn download.
for (const engine of ENGINES) {
  describe(`the save promise on the download path in ${engine}`, { timeout: 300_000 }, () => {
    const s = suite(engine);
    const { button, play, openProgram, messageBox, native } = s;

    before(async () => {
      s.setSession(await launch(engine));
      if (engine === 'chromium') await s.session().page.evaluateOnNewDocument(() => { delete window.showOpenFilePicker; });
    });

    for (const program of editors) {
      test(`${program.page}: Save pressed twice in one go downloads the new state, with its one message`, async () => {
        const file = path.join(s.scratch(), program.fileName);
        await copyFile(s.fixtures()[program.key], file);
        await openProgram(program.page);
        await s.session().upload(await button(program.open), file);
        await waitUntil('the loaded values', async () =>
          JSON.stringify(await s.session().evaluate(shownInPage)) === JSON.stringify(native[program.key].loaded.shown));
        for (const e of program.edits) await play(e);
        const save = await button(program.save);
        const downloads = await s.session().blobDownloadsDuring(async () => {
          await s.session().evaluate((b) => { b.click(); b.click(); }, save);
          assert.deepEqual(await messageBox(), { caption: program.page, icon: 0, text: program.savedAsDownload, focused: '确定' });
        });
        assert.ok(downloads.length >= 1 && downloads.length <= 2, `${downloads.length} downloads`);
        for (const d of downloads) {
          assert.equal(d.name, program.fileName);
          assert.ok(d.bytes.equals(native[program.key].saved.bytes), 'each download holds the new state');
        }
        const more = await s.session().evaluate(() => document.querySelectorAll('dialog[open]').length);
        if (more > 0) assert.equal((await messageBox()).text, program.savedAsDownload, 'a second message says the same');
        assert.deepEqual(await s.session().errors(), []);
      });
    }
  });
}

// The programs on a phone: emulated phones in Chromium (touch, device scale
// 3) and a narrow window in Firefox take the narrow layout; every control
// and tab is a touch target of 44 by 44 CSS px at least, nothing scrolls
// sideways, no text is cut, a message box fits; the whole open, edit, save
// flow played with taps saves the native bytes. A wide window and a phone
// held sideways keep the template layout.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ENGINES, launch, siteDir, startServer, waitUntil } from './lib/browsers.js';
import { controlIdInPage, focusedNameInPage, nativeFixtures, pagePlayer, player, playNatively, programs, shownInPage } from './lib/programs.js';

const kTouch = 44;
const kText = 16;

const screens = [
  { engine: 'chromium', name: 'phone-390x844', phone: { width: 390, height: 844, deviceScaleFactor: 3 }, shots: true },
  { engine: 'chromium', name: 'phone-360x740', phone: { width: 360, height: 740, deviceScaleFactor: 3 } },
  { engine: 'firefox', name: 'narrow-390x844', window: { width: 390, height: 844 } },
].filter((s) => ENGINES.includes(s.engine));

// In the page: every touch target smaller than 44 by 44, every text cut
// (an element, a list's closed value), every text under 16 px, a tab or a
// window's button off the screen, and whether the page scrolls sideways; the narrowest and the lowest target.
function measureNarrow(touch, text) {
  const shown = (e) => e.getClientRects().length > 0 && !e.closest('[hidden]');
  const named = (e) => e.getAttribute('aria-label') || e.textContent.trim() || e.tagName;
  const targets = [...document.querySelectorAll(
    '#program [data-control], #program .tab, #program .button, dialog[open] .button')].filter(shown);
  const problems = [];
  let narrowest = null;
  let lowest = null;
  for (const e of targets) {
    const r = e.getBoundingClientRect();
    const box = { width: r.width, height: r.height, name: named(e) };
    if (!narrowest || r.width < narrowest.width) narrowest = box;
    if (!lowest || r.height < lowest.height) lowest = box;
    if (r.width < touch || r.height < touch) problems.push(`${named(e)}: ${r.width}x${r.height}`);
  }
  const canvas = document.createElement('canvas').getContext('2d');
  for (const e of document.querySelectorAll('#program *, dialog[open] *')) {
    if (!shown(e) || e.tagName === 'OPTION') continue;
    if (e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0) problems.push(`${named(e)}: text cut (${e.scrollWidth} > ${e.clientWidth})`);
    const style = getComputedStyle(e);
    const ownText = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
    const textBox = e.tagName === 'SELECT' || (e.tagName === 'INPUT' && e.type !== 'checkbox');
    if ((ownText || textBox) && parseFloat(style.fontSize) < text) {
      problems.push(`${named(e)}: text ${style.fontSize}`);
    }
    if (e.tagName === 'SELECT' && e.selectedIndex >= 0) {
      canvas.font = `${style.fontSize} ${style.fontFamily}`;
      const room = e.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 24;  // the arrow
      const width = canvas.measureText(e.options[e.selectedIndex].text).width;
      if (width > room) problems.push(`${named(e)}: closed value cut (${width} > ${room})`);
    }
  }
  // The tabs and the window's buttons stay on the screen, wherever the column is scrolled.
  for (const e of document.querySelectorAll('#program .narrow-tabs .tab, #program .narrow-buttons > .button')) {
    const r = e.getBoundingClientRect();
    if (r.top < 0 || r.bottom > innerHeight) problems.push(`${named(e)}: off the screen (${r.top}..${r.bottom})`);
  }
  const box = document.querySelector('dialog[open]');
  if (box) {
    const r = box.getBoundingClientRect();
    if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) problems.push(`message box ${r.width}x${r.height} off the screen`);
  }
  const doc = document.documentElement;
  if (doc.scrollWidth > doc.clientWidth) problems.push(`the page scrolls sideways (${doc.scrollWidth} > ${doc.clientWidth})`);
  return { problems, narrowest, lowest, narrow: document.getElementById('program').classList.contains('narrow') };
}

for (const screen of screens) {
  describe(`the programs on ${screen.name} in ${screen.engine}`, { timeout: 600_000 }, () => {
    let server, session, scratch, fixtures;
    const smallest = [];

    before(async () => {
      ({ scratch, fixtures } = await nativeFixtures('phone-test'));
      server = await startServer({ root: siteDir });
      session = await launch(screen.engine, screen.window);
      if (screen.phone) await session.emulatePhone(screen.phone);
      // The download path, as on every phone browser without the File System Access API.
      if (screen.engine === 'chromium') await session.page.evaluateOnNewDocument(() => { delete window.showOpenFilePicker; });
    });

    after(async () => {
      for (const side of ['width', 'height']) {
        const least = smallest.filter((s) => s.side === side).reduce((a, b) => (b[side] < a[side] ? b : a), { [side]: Infinity });
        if (least.name) console.log(`# ${screen.name} in ${screen.engine}: least ${side} ${least.width}x${least.height} "${least.name}" (${least.where})`);
      }
      await session?.close();
      await server?.stop();
      await rm(scratch, { recursive: true, force: true });
    });

    const { button, control, openProgram, openFile, messageBox } = pagePlayer(() => session, () => server);
    // A tap where the screen is touched, a click in a narrow window; as a
    // player does, the control is first scrolled clear of the bars at the
    // top and the bottom, which stay on the screen and would take the tap.
    const touch = async (element) => {
      await session.evaluate((e) => e.scrollIntoView({ block: 'center' }), element);
      return screen.phone ? element.tap() : element.click();
    };
    const tapping = (element) => ({ click: () => touch(element) });

    async function checkScreen(where) {
      const measured = await session.evaluate(measureNarrow, kTouch, kText);
      assert.ok(measured.narrow, `${where}: the narrow layout`);
      assert.deepEqual(measured.problems, [], where);
      smallest.push({ ...measured.narrowest, side: 'width', where }, { ...measured.lowest, side: 'height', where });
    }

    test('every page of every program, a file open: touch targets, no sideways scrolling, no text cut, a message box that fits', async () => {
      for (const program of programs) {
        // With a file open, so that the lists show their values.
        const file = path.join(scratch, program.fileName);
        await copyFile(fixtures[program.key], file);
        await openProgram(program.page);
        await session.upload(tapping(await button(program.open)), file);
        await new Promise((r) => setTimeout(r, 300));
        const tabs = await session.findAll('#program .tab');
        const pages = Math.max(tabs.length, 1);
        for (let index = 0; index < pages; ++index) {
          if (tabs.length > 0) {
            await touch((await session.findAll('#program .tab'))[index]);
            await waitUntil('the page', () => session.evaluate((i) => document.querySelectorAll('#program .tab')[i]
              .getAttribute('aria-selected') === 'true', index));
          }
          await checkScreen(`${program.page} page ${index + 1}`);
          await session.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
          await checkScreen(`${program.page} page ${index + 1}, scrolled to its end`);
          await session.evaluate(() => scrollTo(0, 0));
          if (screen.shots) await session.screenshot(`${program.page}-${index + 1}-${screen.name}`);
        }
        // A message box: a file too short is refused.
        const short = path.join(scratch, 'short', program.fileName);
        await mkdir(path.dirname(short), { recursive: true });
        const refusal = program.refusals.find((r) => r.what === 'a file too short');
        await writeFile(short, refusal.fixture);
        await session.upload(tapping(await button(program.open)), short);
        if (refusal.press) await touch(await button(refusal.press));
        await session.waitForDialog();
        await checkScreen(`${program.page}: message box`);
        if (screen.shots) await session.screenshot(`${program.page}-message-${screen.name}`);
        await touch(await session.find('dialog[open] .buttons button'));
        await session.waitForNoDialog();
      }
      assert.deepEqual(await session.errors(), []);
    });

    test('the start page\'s links to the programs are touch targets, each beside the program\'s Chinese name', async () => {
      // Each program's one Chinese name, as its desktop entry has it.
      const chinese = {
        TavoSaveEditor: '青禾谷男孩版存档修改器', mmTavoSaveEditor: '青禾谷女孩版存档修改器', KCheatFile: '青禾谷女孩版ROM修改器',
      };
      await session.open(`${server.url}index.html`);
      const links = await session.evaluate(() => [...document.querySelectorAll('a')].map((a) => {
        const r = a.getBoundingClientRect();
        return { link: a.textContent, width: r.width, height: r.height, line: a.nextElementSibling.textContent };
      }));
      assert.deepEqual(links.map((l) => l.link).sort(), programs.map((p) => p.page).sort());
      for (const l of links) assert.ok(l.width >= kTouch && l.height >= kTouch, `${l.link}: ${l.width}x${l.height}`);
      for (const l of links) assert.ok(l.line.startsWith(`${chinese[l.link]}：`), `${l.link}: ${l.line}`);
      if (screen.shots) await session.screenshot(`start-${screen.name}`);
    });

    for (const program of programs) {
      test(`${program.page}: open, edit and save with taps give the native bytes`, async () => {
        const file = path.join(scratch, program.fileName);
        await copyFile(fixtures[program.key], file);
        await openProgram(program.page);
        await session.upload(tapping(await button(program.open)), file);
        const loaded = await playNatively(program, fixtures[program.key], [`${program.opener}=click`, 'dump'], scratch);
        if (loaded.shown.length > 0) {
          await waitUntil('the loaded values', async () => JSON.stringify(await session.evaluate(shownInPage)) === JSON.stringify(loaded.shown));
        } else {
          await new Promise((r) => setTimeout(r, 300));
        }
        for (const edit of program.edits) {
          const c = await control(edit);
          if (edit.type !== undefined) {
            await touch(c);
            await c.clear();
            await c.type(edit.type);
          } else if (edit.pick !== undefined) {
            await touch(c);
            await c.select(await session.evaluate((e, row) => e.options[row].text, c, edit.pick));
          } else {
            await touch(c);
          }
        }
        const edited = await playNatively(program, fixtures[program.key],
          [`${program.opener}=click`, ...program.edits.map((e) => e.at), program.saveAt, 'dump'], scratch);
        const saved = await session.download(tapping(await button(program.save)));
        assert.equal(saved.name, program.fileName, 'no extension added');
        assert.ok(saved.bytes.equals(edited.bytes), 'the downloaded bytes are the native ones');
        await session.waitForDialog();  // the message follows the download
        const shown = await session.evaluate(() => document.querySelector('dialog[open] .text')?.textContent);
        assert.equal(shown, program.savedAsDownload);
        await checkScreen(`${program.page}: saved`);
        await messageBox();
        assert.deepEqual(await session.evaluate(shownInPage), edited.shown);
        assert.deepEqual(await session.errors(), []);
      });
    }

    test('Tab from a tab at the top goes round the layer\'s cycle, as on the desktop', async () => {
      const boy = programs.find((p) => p.key === 'boy');
      await openProgram(boy.page);
      await touch(await session.find({ role: 'tab', name: '物品' }));
      const names = [];
      for (let i = 0; i < 3; ++i) {
        await session.press('Tab');
        names.push(await session.evaluate(focusedNameInPage));
      }
      const native = execFileSync(player, ['play', 'boy', fixtures.boy, 'm/1003=tab:1', 'tabkeys:3'], { encoding: 'utf8' })
        .split('\n').filter((l) => l.startsWith('>\t')).map((l) => l.slice(2));
      assert.deepEqual(names, native);
    });

    test('the file picker names the extension and the type a phone knows', async () => {
      for (const program of programs) {
        await openProgram(program.page);
        await session.evaluate(() => { HTMLInputElement.prototype.click = function () { window.__accept = this.accept; }; });
        await touch(await button(program.open));
        assert.equal(await session.evaluate(() => window.__accept), `${path.extname(program.fileName)},application/octet-stream`);
      }
    });
  });
}

// A wide window, and a phone held sideways where the template fits, keep
// the template layout: each control at its template place and size.
if (ENGINES.includes('chromium')) {
  describe('the template layout where it fits, in chromium', { timeout: 300_000 }, () => {
    let server, session;
    before(async () => {
      server = await startServer({ root: siteDir });
      session = await launch('chromium');
    });
    after(async () => {
      await session?.close();
      await server?.stop();
    });

    const templateShown = () => session.evaluate(() => {
      const save = [...document.querySelectorAll('#program .button')].find((b) => b.textContent === '保  存');
      const r = save.getBoundingClientRect();
      const client = document.querySelector('#program .client').getBoundingClientRect();
      return {
        narrow: document.getElementById('program').classList.contains('narrow'),
        columns: document.querySelectorAll('.narrow-column').length,
        save: [r.left - client.left, r.top - client.top, r.width, r.height],
      };
    });
    // 保存 stands at (268, 212) and is 50 by 18 dialog units: 402, 318, 75 by 27 px.
    const template = { narrow: false, columns: 0, save: [402, 318, 75, 27] };

    for (const [what, setup] of [
      ['a wide window', async () => {}],
      ['a phone held sideways', () => session.emulatePhone({ width: 844, height: 390, deviceScaleFactor: 3 })],
    ]) {
      test(`${what}: the boy editor's template`, async () => {
        await setup();
        const { openProgram } = pagePlayer(() => session, () => server);
        await openProgram('TavoSaveEditor');
        assert.deepEqual(await templateShown(), template);
      });
    }

    test('a phone turned sideways and back: the template, then the column again, the values kept', async () => {
      const { openProgram } = pagePlayer(() => session, () => server);
      await session.emulatePhone({ width: 390, height: 844, deviceScaleFactor: 3 });
      await openProgram('TavoSaveEditor');
      const moneyId = await session.evaluate(controlIdInPage, 'input.edit', '金  钱：');
      const money = () => session.evaluate((id) => document.getElementById(id).value, moneyId);
      await session.evaluate((id) => { document.getElementById(id).value = '77'; }, moneyId);
      assert.equal((await templateShown()).narrow, true);
      await session.emulatePhone({ width: 844, height: 390, deviceScaleFactor: 3 });
      await waitUntil('the template layout', async () => !(await templateShown()).narrow);
      assert.deepEqual(await templateShown(), template);
      await session.emulatePhone({ width: 390, height: 844, deviceScaleFactor: 3 });
      await waitUntil('the narrow layout', async () => (await templateShown()).narrow);
      assert.equal(await money(), '77');
      assert.equal(await session.evaluate(() => document.querySelectorAll('#program .narrow-column').length), 5, 'the window and its four pages');
    });
  });
}

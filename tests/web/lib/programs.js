// The three programs as the browser tests play them: each edit both as the
// page's control (role and accessible name) and as the native player's step
// (tests/web/native_player.cpp), the texts a save shows, the refusals.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile } from 'node:fs/promises';
import { after, before } from 'node:test';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, siteDir, startServer } from './browsers.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const player = path.resolve(process.env.WEB_NATIVE_PLAYER ?? path.join(root, 'build/test/tests/web/web_native_player'));

const edit = (at, role, name, action) => ({ at: `${at}=${'type' in action ? `type:${action.type}` : 'pick' in action ? `pick:${action.pick}` : action.tab !== undefined ? `tab:${action.tab}` : 'click'}`, role, name, ...action });
const number = (at, name, value) => edit(at, 'textbox', name, { type: String(value) });
const list = (at, name, row) => edit(at, 'combobox', name, { pick: row });

const girlNumbers = (money, rucksack, count) => [
  number('m/1002', '金钱：', money), number('m/1003', '背包格数：', rucksack), number('m/1009', '道具箱第一格 数量', count),
];
const boyItems = (count) => [
  edit('m/1003', 'tab', '物品', { tab: 1 }),
  number('p1/1004', '道具箱物品 第1格 数量', count), number('p1/1005', '道具箱物品 第2格 数量', 2),
  number('p1/1010', '道具箱物品 第3格 数量', 3), number('p1/1011', '道具箱物品 第4格 数量', 4),
  number('p1/1016', '背包格数：', 6),
];
const downloaded = '修改后的存档已下载，请用它替换原来的存档';

export const programs = [
  {
    page: 'mmTavoSaveEditor', key: 'girl', fileName: 'mm存档.sav', open: '打开存档', save: '写入存档', opener: 'm/1000',
    saveAt: 'm/1001=click', savedInPlace: '存档修改成功!', savedAsDownload: `${downloaded}!`,
    edits: [...girlNumbers(123, 5, 7), list('m/1005', '别墅：', 2), list('m/1013', '精灵能力：', 1)],
    refusals: [
      { what: 'a rucksack of 9', edits: girlNumbers(123, 9, 7), press: '写入存档', then: ['m/1001=click'] },
      { what: 'money above the limit', edits: girlNumbers(4000000001, 5, 7), press: '写入存档', then: ['m/1001=click'] },
      { what: 'a count of 100', edits: girlNumbers(1, 5, 100), press: '写入存档', then: ['m/1001=click'] },
      { what: 'a file too short', fixture: Buffer.alloc(100, 1), edits: [], then: [] },
      { what: 'a cartridge image picked as a save', fixture: Buffer.alloc(653046, 0xff), edits: [], then: [] },
    ],
  },
  {
    page: 'TavoSaveEditor', key: 'boy', fileName: 'TAVO.sav', open: '打 开', save: '保 存', opener: 'm/1000',
    saveAt: 'm/1002=click', savedInPlace: '保存成功', savedAsDownload: downloaded,
    edits: [
      number('p0/1004', '金  钱：', 4321), list('p0/1006', '规模：', 1), edit('p0/1019', 'checkbox', '厨房', {}),
      ...boyItems(1), list('p1/1014', '背包物品 第3格', 5),
    ],
    refusals: [
      { what: 'a year of 300', edits: [number('p0/1011', '年：', 300)], press: '保 存', then: ['m/1002=click'] },
      { what: 'a count of 100', edits: boyItems(100), press: '保 存', then: ['m/1002=click'] },
      { what: 'a file too short', fixture: Buffer.alloc(100, 1), edits: [], then: [] },
      { what: 'a cartridge image picked as a save', fixture: Buffer.alloc(653046, 0xff), edits: [], then: [] },
    ],
  },
  {
    page: 'KCheatFile', key: 'rom', fileName: '青禾谷.gba', open: '打 开', save: '写 入', opener: 'm/1000',
    saveAt: 'm/1=click', savedInPlace: '写入成功!', savedAsDownload: '修改后的ROM已下载，请用它替换原来的ROM文件!',
    edits: [],
    refusals: [
      { what: 'writing before a file is open', open: false, edits: [], press: '写 入', then: ['m/1=click'] },
      { what: 'a file too short', fixture: Buffer.alloc(1000, 1), edits: [], press: '写 入', then: ['m/1=click'] },
      { what: 'not a cartridge image', fixture: Buffer.alloc(0x9F6F6 + 16, 0), edits: [], press: '写 入', then: ['m/1=click'] },
    ],
  },
];

// A scratch folder of a test file's own, holding the native player's fixture
// of each of `chosen`: { scratch, fixtures: program key → fixture's path }.
export async function nativeFixtures(name, chosen = programs) {
  const scratch = await mkdtemp(path.join(os.tmpdir(), `${name}-`));
  const fixtures = {};
  for (const program of chosen) {
    fixtures[program.key] = path.join(scratch, `fixture-${program.key}`);
    execFileSync(player, ['fixture', program.key, fixtures[program.key]]);
  }
  return { scratch, fixtures };
}

// Plays `steps` natively on a copy of `fixture` named `name`: the messages
// shown, the values shown after "dump", and the file's bytes afterwards.
// The file is named as in the page, so that messages name it alike.
export async function playNatively(program, fixture, steps, scratch) {
  const work = await mkdtemp(path.join(scratch, 'native-'));
  const file = path.join(work, program.fileName);
  await copyFile(fixture, file);
  const out = execFileSync(player, ['play', program.key, program.fileName, ...steps], { encoding: 'utf8', cwd: work });
  const lines = out.split('\n').filter(Boolean).map((l) => l.split('\t'));
  return {
    messages: lines.filter((l) => l[0] !== '=').map(([icon, text]) => ({ icon: Number(icon), text: text.replaceAll('\\n', '\n') })),
    shown: lines.filter((l) => l[0] === '=').map(([, n, v]) => `${n}=${v}`).sort(),
    bytes: await readFile(file),
  };
}

// The native program on `program`'s fixture: the fixture's bytes, what the
// program shows once it opened it, and what it shows and writes after the
// program's edits and a save: { original, loaded, saved }.
export async function nativeRuns(program, fixture, scratch) {
  const opened = [`${program.opener}=click`];
  return {
    original: await readFile(fixture),
    loaded: await playNatively(program, fixture, [...opened, 'dump'], scratch),
    saved: await playNatively(program, fixture, [...opened, ...program.edits.map((e) => e.at), program.saveAt, 'dump'], scratch),
  };
}

// A browser of `engine` on the download path (Chromium without the File
// System Access API, as every other browser is) and a server of the built
// site, started before a suite's tests and ended after them; each accessor
// gives its one once started.
export function downloadPathBrowser(engine) {
  let server, session;
  before(async () => {
    server = await startServer({ root: siteDir });
    session = await launch(engine);
    if (engine === 'chromium') await session.page.evaluateOnNewDocument(() => { delete window.showOpenFilePicker; });
  });
  after(async () => {
    await session?.close();
    await server?.stop();
  });
  return { session: () => session, server: () => server };
}

// What every named edit, list and check box of the page shows.
export function shownInPage() {
  // A box or a list carries its name or is labelled by a label; a check box is named by its own text.
  const nameOf = (e) => {
    const by = e.getAttribute('aria-labelledby');
    return e.getAttribute('aria-label') ?? (by ? document.getElementById(by).textContent
      : e.type === 'checkbox' ? e.labels[0].textContent : null);
  };
  return [...document.querySelectorAll('#program input, #program select')]
    .filter((e) => nameOf(e))
    .map((e) => {
      const name = nameOf(e);
      if (e.type === 'checkbox') return `${name}=${e.checked ? 'checked' : 'unchecked'}`;
      if (e.tagName === 'SELECT') return `${name}=${e.selectedIndex < 0 ? '' : e.options[e.selectedIndex].text}`;
      return `${name}=${e.value}`;
    })
    .sort();
}

// In the page: the id of the box or list this selector finds that carries
// this name, or is labelled by a label that shows it.
export function controlIdInPage(selector, name) {
  const named = (e) => e.getAttribute('aria-label') ??
    document.getElementById(e.getAttribute('aria-labelledby'))?.textContent;
  return [...document.querySelectorAll(selector)].find((e) => named(e) === name)?.id ?? 'none';
}

// In the page: the name of the control that has the focus, as the native
// player names it (a tab: nothing; a control: its name; a button: its text).
export function focusedNameInPage() {
  const e = document.activeElement;
  if (e.getAttribute('role') === 'tab') return '';
  const by = e.getAttribute('aria-labelledby');
  return e.getAttribute('aria-label') ?? (by ? document.getElementById(by).textContent
    : e.type === 'checkbox' ? e.labels[0].textContent : e.textContent);
}

// The page's side of a test: controls found, edits played, the program's
// page opened, a file opened through the picker, the message box read.
// `session` and `server` give the test's current ones.
export function pagePlayer(session, server) {
  const button = (name) => session().find({ role: 'button', name });
  // Edits and lists by the name they carry (finding them by
  // role and name takes seconds each in Firefox on a page of 1,800 nodes;
  // the roles and names are checked once, below); tabs and check boxes by
  // role and name,
  // an accessible name's runs of blanks counting as one.
  const tags = { textbox: 'input.edit', combobox: 'select' };
  const control = async (edit) => (edit.role in tags
    ? session().find(`#${await session().evaluate(controlIdInPage, tags[edit.role], edit.name)}`)
    : session().find({ role: edit.role, name: edit.name.replace(/\s+/g, ' ') }));

  async function play(edit) {
    const c = await control(edit);
    if (edit.type !== undefined) {
      await c.clear();
      await c.type(edit.type);
    } else if (edit.pick !== undefined) {
      // A list gets its rows when first used: pressed, as a person opens it.
      await session().evaluate((e) => e.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })), c);
      await c.select(await session().evaluate((e, row) => e.options[row].text, c, edit.pick));
    } else {
      await c.click();
    }
  }

  async function openProgram(page) {
    await session().openProgramPage(`${server().url}${page}.html`);
  }

  async function openFile(program, file) {
    await openProgram(program.page);
    await session().upload(await button(program.open), file);
  }

  // The one message box now open: its caption, icon and text; then closed with its button.
  async function messageBox() {
    await session().waitForDialog();
    const shown = await session().evaluate(() => {
      const d = document.querySelector('dialog[open]');
      const icon = d.querySelector('.icon');
      return {
        caption: d.querySelector('.caption').textContent,
        icon: icon.classList.contains('stop') ? 2 : icon.classList.contains('warning') ? 1 : 0,
        text: d.querySelector('.text').textContent,
        focused: document.activeElement.textContent,
      };
    });
    assert.equal(shown.focused, '确定', 'the default button has the focus');
    await (await session().find('dialog[open] .buttons button')).click();
    await session().waitForNoDialog();
    return shown;
  }

  return { button, control, play, openProgram, openFile, messageBox };
}

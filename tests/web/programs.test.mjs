// The three programs in each engine, against the same programs played
// natively through the headless backend (web_native_player): the values a
// loaded file shows, the bytes a save writes, every refusal's message.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { after, before, describe, test } from 'node:test';
import { ENGINES, waitUntil } from './lib/browsers.js';
import { downloadPathBrowser, focusedNameInPage, nativeFixtures, pagePlayer, player, playNatively, programs, shownInPage } from './lib/programs.js';

for (const engine of ENGINES) {
  describe(`the programs in ${engine}`, { timeout: 600_000 }, () => {
    let scratch, fixtures;
    const { session, server } = downloadPathBrowser(engine);

    before(async () => {
      ({ scratch, fixtures } = await nativeFixtures('programs-test'));
    });

    after(async () => {
      await rm(scratch, { recursive: true, force: true });
    });

    const { button, control, play, openProgram, openFile, messageBox } = pagePlayer(session, server);

    for (const program of programs) {
      test(`${program.page}: opens through the picker, shows every value, saves the native bytes as a download`, async () => {
        const file = path.join(scratch, program.fileName);
        await copyFile(fixtures[program.key], file);
        const loaded = await playNatively(program, fixtures[program.key], [`${program.opener}=click`, 'dump'], scratch);
        await openFile(program, file);
        if (loaded.shown.length > 0) {
          await waitUntil('the loaded values', async () => JSON.stringify(await session().evaluate(shownInPage)) === JSON.stringify(loaded.shown));
        } else {
          await new Promise((r) => setTimeout(r, 300));
        }
        for (const edit of program.edits) await play(edit);
        const edited = await playNatively(program, fixtures[program.key],
          [`${program.opener}=click`, ...program.edits.map((e) => e.at), program.saveAt, 'dump'], scratch);
        assert.deepEqual(edited.messages, [{ icon: 0, text: program.savedInPlace }], 'the native save succeeds');
        const saved = await session().download(await button(program.save));
        assert.equal(saved.name, program.fileName);
        assert.ok(saved.bytes.equals(edited.bytes), 'the downloaded bytes are the native ones');
        assert.deepEqual(await messageBox(), { caption: program.page, icon: 0, text: program.savedAsDownload, focused: '确定' });
        assert.deepEqual(await session().evaluate(shownInPage), edited.shown);
        await session().screenshot(program.page);
        assert.deepEqual(await session().errors(), []);
      });

      test(`${program.page}: every refusal with the native message, no error in the page`, async () => {
        for (const refusal of program.refusals) {
          const file = path.join(scratch, 'refused', program.fileName);
          await mkdir(path.dirname(file), { recursive: true });
          if (refusal.fixture) await writeFile(file, refusal.fixture);
          else await copyFile(fixtures[program.key], file);
          const expected = await playNatively(program, file,
            [...(refusal.open === false ? [] : [`${program.opener}=click`]), ...refusal.edits.map((e) => e.at), ...refusal.then],
            scratch);
          assert.ok(expected.messages.length > 0, `${refusal.what}: the native program refuses`);
          await openProgram(program.page);
          if (refusal.open !== false) {
            await session().upload(await button(program.open), file);
            if (!refusal.fixture) await new Promise((r) => setTimeout(r, 300));
          }
          for (const edit of refusal.edits) await play(edit);
          if (refusal.press) await (await button(refusal.press)).click();
          for (const message of expected.messages) {
            assert.deepEqual(await messageBox(), { caption: program.page, icon: message.icon, text: message.text, focused: '确定' }, refusal.what);
          }
          assert.deepEqual(await session().errors(), [], refusal.what);
        }
      });
    }

    test('every control has the role and accessible name of the desktop\'s', async () => {
      const named = {
        mmTavoSaveEditor: [
          ['dialog', 'mmTavoSaveEditor'], ['button', '退 出'], ['button', '打开存档'], ['button', '写入存档'],
          ['textbox', '金钱：'], ['textbox', '背包格数：'], ['textbox', '道具箱第一格 数量'],
          ...['体力上限：', '别墅：', '牧场房子：', '家具：', '道具箱第一格：', '狗好感：', '狗能力：', '精灵好感：', '精灵能力：']
            .map((name) => ['combobox', name]),
        ],
        TavoSaveEditor: [
          ['dialog', 'TavoSaveEditor'], ...['财产', '物品', '人际', '说明'].map((name) => ['tab', name]),
          ['checkbox', '厨房'], ['group', '牧场的房子'], ['textbox', '金 钱：'], ['combobox', '规模：'], ['button', '保 存'],
        ],
      };
      for (const [page, controls] of Object.entries(named)) {
        await session().open(`${server().url}${page}.html`);
        for (const [role, name] of controls) await session().find({ role, name });
        assert.equal(await session().evaluate(() => document.title), page);
      }
      await openProgram('KCheatFile');
      await (await session().find({ role: 'button', name: '写 入' })).click();
      await session().waitForDialog();
      await session().find({ role: 'alertdialog', name: 'KCheatFile' });
      await session().find({ role: 'button', name: '确定' });
    });

    test('Tab goes round the layer\'s cycle, pages included; arrows on the tabs; Enter as the layer says', async () => {
      const boy = programs.find((p) => p.key === 'boy');
      const native = async (steps) => execFileSync(player, ['play', 'boy', fixtures.boy, ...steps], { encoding: 'utf8' })
        .split('\n').filter((l) => l.startsWith('>\t')).map((l) => l.slice(2));
      const focusedName = () => session().evaluate(focusedNameInPage);
      const pressTabs = async (count, key = 'Tab') => {
        const names = [];
        for (let i = 0; i < count; ++i) {
          await session().press(key);
          names.push(await focusedName());
        }
        return names;
      };
      await openProgram(boy.page);
      const cycle = await native(['tabkeys:31']);
      assert.ok(cycle.includes('金  钱：') && cycle.includes('退  出'));
      assert.deepEqual(await pressTabs(cycle.length), cycle);
      assert.deepEqual(await pressTabs(2, 'Shift+Tab'), [cycle.at(-2), cycle.at(-3)]);

      await (await session().find({ role: 'tab', name: '财产' })).focus();
      await session().press('ArrowRight');
      assert.equal(await (await session().find({ role: 'tab', name: '物品' })).attribute('aria-selected'), 'true');
      assert.deepEqual(await pressTabs(3), await native(['m/1003=tab:1', 'tabkeys:3']));

      await (await session().find({ role: 'textbox', name: '背包格数：' })).focus();
      await session().press('Enter');
      await new Promise((r) => setTimeout(r, 200));
      assert.equal(await session().query('dialog[open]'), null, 'Enter in a box of the boy editor does nothing');

      await openProgram('KCheatFile');
      await session().press('Enter');
      assert.deepEqual(await messageBox(), { caption: 'KCheatFile', icon: 0, text: '请先打开ROM文件!', focused: '确定' });
      assert.deepEqual(await session().errors(), []);
    });

    test('a field is named once, by the label that shows its name where there is one, and heard with its frame', async () => {
      await openProgram('TavoSaveEditor');
      const heard = await session().evaluate(() => {
        const text = (id) => (id ? document.getElementById(id)?.textContent ?? `missing ${id}` : null);
        const fields = {};
        for (const e of document.querySelectorAll('#program input, #program select')) {
          const by = e.getAttribute('aria-labelledby');
          const name = e.getAttribute('aria-label') ?? (by ? text(by) : e.labels[0]?.textContent);
          fields[name] = { namedBy: by ? 'label' : 'itself', frame: text(e.getAttribute('aria-describedby')) };
        }
        const references = [...document.querySelectorAll('[aria-labelledby], [aria-describedby], [aria-controls]')]
          .flatMap((e) => ['aria-labelledby', 'aria-describedby', 'aria-controls'].map((a) => e.getAttribute(a)))
          .filter((id) => id && !document.getElementById(id));
        return { fields, namedTwice: document.querySelectorAll('[aria-label][aria-labelledby]').length, references };
      });
      assert.equal(heard.namedTwice, 0, 'no field has both its own name and a label');
      assert.deepEqual(heard.references, [], 'every reference names an element of the page');
      const expected = {
        '金  钱：': { namedBy: 'label', frame: null },
        '规模：': { namedBy: 'label', frame: '牧场的房子' },
        '厨房': { namedBy: 'itself', frame: '牧场的房子' },
        '拥有别墅：': { namedBy: 'label', frame: null },
        '道具箱物品 第1格': { namedBy: 'itself', frame: '道具箱物品' },
        '道具箱物品 第1格 数量': { namedBy: 'itself', frame: '道具箱物品' },
        '背包物品 第4格': { namedBy: 'itself', frame: '背包物品' },
        '背包格数：': { namedBy: 'label', frame: null },
        '珀布利(鸡场) 婚否': { namedBy: 'itself', frame: 'MM专栏' },
        '精灵 能力': { namedBy: 'itself', frame: '其他关系' },
      };
      for (const [name, hearing] of Object.entries(expected)) assert.deepEqual(heard.fields[name], hearing, name);
      // The engine's own names: by the label, once.
      await session().find({ role: 'textbox', name: '金 钱：' });
      await session().find({ role: 'combobox', name: '体力最大值：' });
      assert.deepEqual(await session().errors(), []);
    });

    test('each tab controls its page and names it; arrows, Home, End and Space on the tabs', async () => {
      const titles = ['财产', '物品', '人际', '说明'];
      // Each tab's page, as the tab points to it and as the page points back, and what is shown.
      const pages = () => session().evaluate(() => [...document.querySelectorAll('[role=tab]')].map((tab) => {
        const page = document.getElementById(tab.getAttribute('aria-controls'));
        return {
          tab: tab.textContent,
          selected: tab.getAttribute('aria-selected'),
          focused: document.activeElement === tab,
          page: page ? page.getAttribute('role') : null,
          namedBy: page ? document.getElementById(page.getAttribute('aria-labelledby'))?.textContent : null,
          shown: page ? !page.hidden : null,
        };
      }));
      const expected = (index) => titles.map((tab, i) => ({
        tab, selected: String(i === index), focused: i === index, page: 'tabpanel', namedBy: tab, shown: i === index,
      }));
      await openProgram('TavoSaveEditor');
      await session().find({ role: 'tabpanel', name: '财产' });
      await (await session().find({ role: 'tab', name: '财产' })).focus();
      for (const [key, index] of [['End', 3], ['ArrowLeft', 2], ['Home', 0], ['ArrowLeft', 0], ['ArrowRight', 1], [' ', 1],
        ['End', 3], ['ArrowRight', 3], [' ', 3]]) {
        await session().press(key === ' ' ? 'Space' : key);
        // Compared as values: WebKit's driver gives an object's keys in an order of its own.
        await waitUntil(`${key} on the tabs`, async () => isDeepStrictEqual(await pages(), expected(index)))
          .catch(async (e) => assert.deepEqual(await pages(), expected(index), e.message));
      }
      // The page shown is named by its tab, in the engine's own accessibility tree.
      await session().find({ role: 'tabpanel', name: '说明' });
      assert.deepEqual(await session().errors(), []);
    });

    test('Esc ends the window and the page goes back to the start page', async () => {
      await openProgram('mmTavoSaveEditor');
      await (await session().find({ role: 'textbox', name: '金钱：' })).focus();
      await session().press('Escape');
      await waitUntil('the start page', () => session().evaluate(() => location.pathname.endsWith('/index.html')).catch(() => false));
      await session().find({ role: 'link', name: 'KCheatFile' });
      await session().screenshot('start');
    });
  });
}

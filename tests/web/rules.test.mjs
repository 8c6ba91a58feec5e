// The layer's rules on the page's real controls, played as every other
// backend's test plays them, from the same tables (tests/support, handed over
// by the rule windows' module, tests/web/module): where the focus goes (the
// first stop, Tab and Shift+Tab as real keys, after a message box the player
// closes, past a disabled control and a hidden page), and the rows a list
// shows (a sorted list in byte order whatever the engine's collation; a row
// past either end selects nothing).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { ENGINES, launch, rulePagesDir, startServer } from './lib/browsers.js';

// Where the keyboard focus is: the window (by its handle) and the control.
function focusedControl() {
  const at = document.activeElement?.closest('[data-control]');
  if (!at) return null;
  const [handle, id] = at.dataset.control.split(' ').map(Number);
  return { handle, id };
}

for (const engine of ENGINES) {
  describe(`the layer's rules in ${engine}`, { timeout: 300_000 }, () => {
    let server, session;
    before(async () => {
      server = await startServer({ root: rulePagesDir });
      session = await launch(engine);
    });
    after(async () => {
      await session?.close();
      await server?.stop();
    });

    test('the focus goes where the layer says, step by step', async () => {
      await session.openProgramPage(`${server.url}PageKeys.html`);
      const { cases, handles } = await session.evaluate(() => window.ruleWindows);
      for (const [index, c] of cases.entries()) {
        if (c.step === 'Tab') await session.press('Tab');
        else if (c.step === 'ShiftTab') await session.press('Shift+Tab');
        else if (c.step !== 'Open') await session.evaluate((i) => window.ruleWindows.takeStep(i), index);
        if (c.step === 'MessageBox') {
          await session.waitForDialog();
          await session.press('Enter');
          await session.waitForNoDialog();
        }
        assert.deepEqual(await session.evaluate(focusedControl), { handle: handles[c.owner], id: c.id },
          `step ${index} (${c.step}): ${c.why}`);
      }
      assert.deepEqual(await session.errors(), []);
    });

    test('a sorted list shows its rows in byte order, and no row past either end', async () => {
      await session.openProgramPage(`${server.url}ListRows.html`);
      const table = await session.evaluate(() => window.ruleWindows);
      const select = (id) => `select[data-control="${table.handle} ${id}"], [data-control="${table.handle} ${id}"] select`;
      // The rows the player sees once each list is used: the first has the
      // focus when the window opens, Tab goes to the second.
      await session.press('Tab');
      const rows = (id) => session.evaluate((s) => [...document.querySelector(s).options].map((o) => o.text), select(id));
      assert.deepEqual(await rows(table.sorted), table.sortedRows);
      assert.deepEqual(await rows(table.asGiven), table.rowsAsGiven);
      for (const id of [table.sorted, table.asGiven]) {
        for (const s of table.selections) {
          const shown = await session.evaluate((selector, listId, row) => {
            window.ruleWindows.select(listId, row);
            return document.querySelector(selector).selectedIndex;
          }, select(id), id, s.asked);
          assert.equal(shown, s.shown, `row ${s.asked} of list ${id}`);
        }
      }
      assert.deepEqual(await session.errors(), []);
    });
  });
}

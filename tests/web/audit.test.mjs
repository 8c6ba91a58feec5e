// An automated accessibility audit (axe-core, every rule it runs by default)
// of the start page and each program's page as opened, TavoSaveEditor on each
// of its tab pages and with a message box open, in each engine; on a phone
// (Chromium's emulation) the narrow layout too. A violation fails with its
// rule and the elements it names.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ENGINES, launch, siteDir, startServer } from './lib/browsers.js';
import { pagePlayer, programs } from './lib/programs.js';

const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Runs the audit in the page, axe put there as the driver's own script (the
// page's policy allows no script from elsewhere, nor eval()).
async function violations(session) {
  if (!(await session.evaluate(() => 'axe' in window))) await session.runScript(axeSource);
  return session.evaluate(async () => {
    const { violations: found } = await window.axe.run(document, { resultTypes: ['violations'] });
    return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

const screens = [
  ...ENGINES.map((engine) => ({ engine, name: engine })),
  ...(ENGINES.includes('chromium') ? [{ engine: 'chromium', name: 'chromium on a phone', phone: true }] : []),
];

for (const screen of screens) {
  describe(`the audit in ${screen.name}`, { timeout: 300_000 }, () => {
    let server, session, scratch;
    const { button } = pagePlayer(() => session, () => server);
    before(async () => {
      scratch = await mkdtemp(path.join(os.tmpdir(), 'audit-'));
      server = await startServer({ root: siteDir });
      session = await launch(screen.engine);
      if (screen.phone) await session.emulatePhone();
      // The file input, which every engine's driver can fill, not Chromium's own picker.
      if (screen.engine === 'chromium') await session.page.evaluateOnNewDocument(() => { delete window.showOpenFilePicker; });
    });
    after(async () => {
      await session?.close();
      await server?.stop();
      await rm(scratch, { recursive: true, force: true });
    });

    test('the start page and each program\'s page, every tab page and a message box: no violation', async () => {
      await session.open(`${server.url}index.html`);
      assert.deepEqual(await violations(session), [], 'the start page');
      for (const program of programs) {
        await session.openProgramPage(`${server.url}${program.page}.html`);
        assert.deepEqual(await violations(session), [], program.page);
      }
      // TavoSaveEditor's tab pages, each shown in turn, then a message box
      // (a file far too short for a save, refused).
      await session.openProgramPage(`${server.url}TavoSaveEditor.html`);
      const tabs = await session.findAll('[role=tab]');
      for (const [index, tab] of tabs.entries()) {
        await tab.click();
        assert.deepEqual(await violations(session), [], `TavoSaveEditor, tab ${index + 1}`);
      }
      const boy = programs.find((p) => p.page === 'TavoSaveEditor');
      const short = path.join(scratch, boy.fileName);
      await writeFile(short, Buffer.alloc(100, 1));
      await session.upload(await button(boy.open), short);
      await session.waitForDialog();
      assert.deepEqual(await violations(session), [], 'TavoSaveEditor with a message box open');
    });
  });
}

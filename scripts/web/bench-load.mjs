#!/usr/bin/env node
// Measures, in Debian's headless Chromium, the time from navigation to a
// ready TavoSaveEditor page, and to its first paint, against a bare page
// with the same head (the same policy, style sheets, manifest and icon) that
// only instantiates an empty wasm module and adds one button, loaded in turn
// on one server; prints the medians side by side and their ratios, and what
// a first visit transfers (every file of the site, as the service worker
// keeps them all), gzipped:
//
//   scripts/web/bench-load.mjs [SITE_DIR] [LOADS]   (default: build/web/site, 15)
//
// A benchmark, not a test: the figures depend on the machine and its load.
// Needs the npm packages of tests/web (scripts/install-deps.sh).
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, startServer } from '../../tests/web/lib/browsers.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build/web/site'));
const loads = Number(process.argv[3] ?? 15);

// The editor's page with its script swapped for the bare one.
const bareHtml = (editorHtml) => {
  const bare = editorHtml.replace('<script src="tavo.js" defer></script>', '<script src="bare.js" defer></script>');
  if (bare === editorHtml) throw new Error('bench-load: the editor page loads no tavo.js to swap');
  return bare;
};
const bareJs = `WebAssembly.instantiate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(() => {
  const button = document.createElement('button');
  button.textContent = '打 开';
  document.getElementById('program').append(button);
  performance.mark('tavo-ready');
  document.documentElement.dataset.ready = 'true';
});`;

async function firstVisitBytes(folder) {
  let total = 0;
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) total += gzipSync(await readFile(path.join(entry.parentPath ?? entry.path, entry.name)), { level: 9 }).length;
  }
  return total;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const work = await mkdtemp(path.join(os.tmpdir(), 'bench-load-'));
const served = path.join(work, 'site');
await cp(site, served, { recursive: true });
await writeFile(path.join(served, 'bench-bare.html'), bareHtml(await readFile(path.join(site, 'TavoSaveEditor.html'), 'utf8')));
await writeFile(path.join(served, 'bare.js'), bareJs);
const server = await startServer({ root: served });
const session = await launch('chromium');
try {
  // Every load fetches every file: no service worker, no cache (the server says no-store).
  await session.page.setBypassServiceWorker(true);
  // Until ready, and until the first paint (which the engine reports once it is on the screen).
  const timeToReady = async (page) => {
    await session.page.goto(`${server.url}${page}`, { waitUntil: 'load' });
    await session.page.waitForFunction(() => document.documentElement.dataset.ready === 'true' &&
      performance.getEntriesByName('first-paint').length > 0);
    return session.page.evaluate(() => ({
      ready: performance.getEntriesByName('tavo-ready')[0].startTime,
      paint: performance.getEntriesByName('first-paint')[0].startTime,
    }));
  };
  // Of the editor's time: until the module runs (its scripts loaded, the
  // module instantiated), and building the window.
  const parts = () => session.page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0].startTime;
    return { module: at('tavo-module'), window: at('tavo-ready') - at('tavo-module') };
  });
  const times = { bare: [], editor: [], barePaint: [], editorPaint: [], module: [], window: [] };
  await timeToReady('bench-bare.html');
  await timeToReady('TavoSaveEditor.html');
  for (let i = 0; i < loads; ++i) {
    const bare = await timeToReady('bench-bare.html');
    const editor = await timeToReady('TavoSaveEditor.html');
    times.bare.push(bare.ready);
    times.barePaint.push(bare.paint);
    times.editor.push(editor.ready);
    times.editorPaint.push(editor.paint);
    const { module, window } = await parts();
    times.module.push(module);
    times.window.push(window);
  }
  const nodes = await session.page.evaluate(() => document.getElementsByTagName('*').length);
  const row = (what, bare, editor) =>
    console.log(`${what.padEnd(12)} ${bare.toFixed(1).padStart(8)} ms ${editor.toFixed(1).padStart(8)} ms   ${(editor / bare).toFixed(2)}`);
  console.log(`loads of each page: ${loads}, medians; the bare page has the editor page's head, an empty wasm module and one button`);
  console.log(`${''.padEnd(12)} ${'bare'.padStart(11)} ${'editor'.padStart(11)}   ratio (goal: at most 1.2)`);
  row('ready', median(times.bare), median(times.editor));
  row('first paint', median(times.barePaint), median(times.editorPaint));
  console.log(`the editor: module running at ${median(times.module).toFixed(1)} ms, window built in ${median(times.window).toFixed(1)} ms (${nodes} elements)`);
  console.log(`first visit, every file of the site gzipped: ${((await firstVisitBytes(site)) / 1024).toFixed(1)} KB (goal: at most 80 KB)`);
} finally {
  await session.close();
  await server.stop();
  await rm(work, { recursive: true, force: true });
}

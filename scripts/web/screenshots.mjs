#!/usr/bin/env node
// The README's pictures of the browser version: the start page, each
// program's window as it opens on a wide screen, and the boy editor on a
// phone (390 by 844, the narrow layout), in Debian's headless Chromium:
//
//   scripts/web/screenshots.mjs [SITE_DIR] [OUT_DIR]   (default: build/web/site, docs/screenshots/web)
//
// Needs the npm packages of tests/web (scripts/install-deps.sh) and a CJK
// font (fonts-noto-cjk).
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, startServer } from '../../tests/web/lib/browsers.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build/web/site'));
const out = path.resolve(process.argv[3] ?? path.join(root, 'docs/screenshots/web'));

await mkdir(out, { recursive: true });
const server = await startServer({ root: site });
const session = await launch('chromium', { width: 800, height: 600 });
try {
  await session.page.goto(`${server.url}index.html`, { waitUntil: 'load' });
  await session.page.screenshot({ path: path.join(out, 'start.png') });
  const openProgram = async (program) => {
    await session.page.goto(`${server.url}${program}.html`, { waitUntil: 'load' });
    await session.page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  };
  // Wide enough for the boy editor's template at touch text size.
  await session.page.setViewport({ width: 1024, height: 600 });
  for (const program of ['TavoSaveEditor', 'mmTavoSaveEditor', 'KCheatFile']) {
    await openProgram(program);
    const window = await session.page.$('#program > .window');
    await window.screenshot({ path: path.join(out, `${program}.png`) });
  }
  await session.emulatePhone({ width: 390, height: 844, deviceScaleFactor: 2 });
  await openProgram('TavoSaveEditor');
  await session.page.screenshot({ path: path.join(out, 'TavoSaveEditor-phone.png') });
  console.log(`screenshots in ${out}`);
} finally {
  await session.close();
  await server.stop();
}

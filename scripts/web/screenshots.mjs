#!/usr/bin/env node
// The README's pictures of the browser version: the start page and each
// program's window as it opens, in Debian's headless Chromium:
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
  for (const program of ['TavoSaveEditor', 'mmTavoSaveEditor', 'KCheatFile']) {
    await session.page.goto(`${server.url}${program}.html`, { waitUntil: 'load' });
    await session.page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const window = await session.page.$('#program > .window');
    await window.screenshot({ path: path.join(out, `${program}.png`) });
  }
  console.log(`screenshots in ${out}`);
} finally {
  await session.close();
  await server.stop();
}

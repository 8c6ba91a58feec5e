// The static server the tests and "try it locally" share: the types a
// browser insists on, nothing cached, nothing outside the folder.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../scripts/web/serve.mjs';

let site, server;
before(async () => {
  site = await mkdtemp(path.join(os.tmpdir(), 'serve-test-'));
  await mkdir(path.join(site, 'icons'));
  for (const name of ['index.html', 'tavo.js', 'tavo.wasm', 'manifest.webmanifest', 'icons/a.png', '存档.sav']) {
    await writeFile(path.join(site, name), name);
  }
  server = await startServer({ root: site });
});
after(async () => {
  await server?.stop();
  await rm(site, { recursive: true, force: true });
});

test('answers each file with its type, never to be cached, never in another site\'s frame', async () => {
  const cases = [
    ['', 200, 'text/html; charset=utf-8', 'index.html'],
    ['tavo.js', 200, 'text/javascript; charset=utf-8', 'tavo.js'],
    ['tavo.wasm', 200, 'application/wasm', 'tavo.wasm'],
    ['manifest.webmanifest', 200, 'application/manifest+json', 'manifest.webmanifest'],
    ['icons/a.png', 200, 'image/png', 'icons/a.png'],
    [encodeURIComponent('存档.sav'), 200, 'application/octet-stream', '存档.sav'],
    ['missing.js', 404, 'text/plain; charset=utf-8', 'not found'],
  ];
  for (const [file, status, type, body] of cases) {
    const response = await fetch(server.url + file);
    assert.equal(response.status, status, file);
    assert.equal(response.headers.get('content-type'), type, file);
    assert.equal(response.headers.get('cache-control'), 'no-store', file);
    if (status === 200) assert.equal(response.headers.get('content-security-policy'), "frame-ancestors 'none'", file);
    assert.equal((await response.text()).trim(), body, file);
  }
});

test('serves nothing outside its folder and only GET and HEAD', async () => {
  for (const escape of ['..%2f..%2fetc%2fpasswd', '%2e%2e/%2e%2e/etc/passwd']) {
    const response = await fetch(server.url + escape);
    assert.ok([403, 404].includes(response.status), `${escape}: ${response.status}`);
  }
  assert.equal((await fetch(server.url + 'icons')).url, server.url + 'icons/');
  assert.equal((await fetch(server.url, { method: 'POST' })).status, 405);
  assert.equal((await fetch(server.url, { method: 'HEAD' })).status, 200);
});

test('offline drops every connection and logs every request', async () => {
  server.requests.length = 0;
  server.setOffline(true);
  await assert.rejects(fetch(server.url + 'tavo.js'));
  server.setOffline(false);
  assert.equal((await fetch(server.url + 'tavo.js')).status, 200);
  assert.deepEqual(server.requests, [{ method: 'GET', path: '/tavo.js' }]);
});

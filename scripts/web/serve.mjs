#!/usr/bin/env node
// Serves a folder on 127.0.0.1 only, for trying the site out and for the
// browser tests:
//
//   scripts/web/serve.mjs [SITE_DIR] [PORT]   (default: build/web/site, 8000; 0 picks a free port)
//
// Every answer says Cache-Control: no-store, so a browser always sees the
// files as they are now (a service worker keeps its own cache regardless).
// Only GET and HEAD, only files inside the folder, a folder's index.html for
// the folder. Every file says Content-Security-Policy: frame-ancestors 'none':
// no other site may show the pages in a frame (where a player could be led to
// pick a save in a page dressed up as another), and a page's own <meta> policy
// cannot say so. Node's own modules only: this runs before any npm install.
import { createServer } from 'node:http';
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

export function contentType(file) {
  return types[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// Starts serving `root`; resolves once the port listens. The returned server
// records every request it receives (`requests`: {method, path}), and can be
// made to drop every connection unanswered (`setOffline(true)`), which a
// browser sees as the network gone while the port stays the same.
export async function startServer({ root, port = 0, headers = {} }) {
  const base = path.resolve(root);
  const requests = [];
  const sockets = new Set();
  let offline = false;

  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push({ method: request.method, path: url.pathname });
    const send = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      response.end(request.method === 'HEAD' ? undefined : `${text}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, 'only GET and HEAD');
    let file;
    try {
      file = path.join(base, decodeURIComponent(url.pathname));
    } catch {
      return send(400, 'bad path');
    }
    if (file !== base && !file.startsWith(base + path.sep)) return send(403, 'outside the site');
    let info = await stat(file).catch(() => null);
    if (info?.isDirectory()) {
      if (!url.pathname.endsWith('/')) {
        response.writeHead(301, { Location: `${url.pathname}/${url.search}`, 'Cache-Control': 'no-store' });
        return response.end();
      }
      file = path.join(file, 'index.html');
      info = await stat(file).catch(() => null);
    }
    if (!info?.isFile()) return send(404, 'not found');
    response.writeHead(200, {
      'Content-Type': contentType(file),
      'Content-Length': info.size,
      'Cache-Control': 'no-store',
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': "frame-ancestors 'none'",
      ...headers,
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(file).pipe(response);
  });

  server.on('connection', (socket) => {
    if (offline) return socket.destroy();
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const actualPort = server.address().port;
  return {
    port: actualPort,
    url: `http://127.0.0.1:${actualPort}/`,
    requests,
    setOffline(value) {
      offline = value;
      if (offline) for (const socket of sockets) socket.destroy();
    },
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const root = process.argv[2] ?? path.join(here, '../../build/web/site');
  const port = Number(process.argv[3] ?? 8000);
  const info = await stat(root).catch(() => null);
  if (!info?.isDirectory()) {
    console.error(`serve.mjs: no folder ${root}: build the site first`);
    process.exit(1);
  }
  const server = await startServer({ root, port });
  console.log(`Serving ${path.resolve(root)} at ${server.url} (Ctrl+C stops)`);
}

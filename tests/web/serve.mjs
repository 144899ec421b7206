// A small static server for the browser site, on 127.0.0.1 only. It compresses
// what compresses (gzip, as any web server would), answers a request for a
// file the browser already has with 304 (ETag, as any web server would),
// counts the bytes it sends, can hold back a file until a test lets it go (a
// slow network, the test choosing what comes when), and can be closed to take
// the network away from the page.
//   node serve.mjs SITE_DIR [PORT]
import crypto from 'node:crypto';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.jpg': 'image/jpeg', '.webp': 'image/webp',
  '.wav': 'audio/wav', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
};
// Already compressed formats (the pictures' packs among them) are sent as they are.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.wav', '.ttf', '.txt']);

export function startServer(root, port = 0) {
  const stats = {bytes: 0, requests: 0, files: new Map()};
  const gzipped = new Map();
  const tags = new Map();
  // Files held back: the path and the answers waiting for it to be let go.
  const held = new Map();
  const server = http.createServer((req, res) => {
    stats.requests++;
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    if (held.has(rel)) {
      held.get(rel).push((drop) => answer(req, res, rel, drop));
      return;
    }
    answer(req, res, rel);
  });
  // `cut`: half the file is sent, then the connection drops.
  function answer(req, res, rel, cut = false) {
    const file = path.join(root, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
      return;
    }
    const ext = path.extname(file);
    let body = fs.readFileSync(file);
    if (!tags.has(file)) tags.set(file, '"' + crypto.createHash('md5').update(body).digest('hex') + '"');
    const headers = {'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                     'ETag': tags.get(file)};
    if (req.headers['if-none-match'] === tags.get(file)) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    if (compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, {level: 9}));
      body = gzipped.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    stats.bytes += body.length;
    stats.files.set(rel, body.length);
    res.writeHead(200, headers);
    if (cut) {
      res.write(body.subarray(0, body.length >> 1), () => req.socket.destroy());
      return;
    }
    res.end(req.method === 'HEAD' ? undefined : body);
  }
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      resolve({
        port: server.address().port,
        url: `http://127.0.0.1:${server.address().port}/`,
        stats,
        // Requests for `rel` ("/assets/table.pack") wait from now on until
        // `release()`, which answers them, or `release(true)`, which sends half
        // of the file and drops the connection, as a network that gave up
        // would; later ones are answered.
        hold: (rel) => {
          held.set(rel, []);
          return (drop = false) => {
            const waiting = held.get(rel) || [];
            held.delete(rel);
            waiting.forEach((go) => go(drop));
          };
        },
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no site in '${root || ''}' (run make web first)`);
    process.exit(2);
  }
  const s = await startServer(path.resolve(root), Number(process.argv[3] || 8080));
  console.log(`Velantra is served at ${s.url} (Ctrl-C stops)`);
}

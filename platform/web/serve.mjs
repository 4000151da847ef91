// Serves the built page on 127.0.0.1 as a static host does: each file's precompressed copy
// (.br, else .gz) when the browser takes it, with its Content-Encoding; the files whose names
// carry their hash kept a year, index.html, the service worker and the rest revalidated each
// time (an unchanged file is a 304 without its body).
//   node platform/web/serve.mjs [--port N] [FOLDER]     (./play --web; FOLDER: build/web)
// The browser tests serve more folders beside the page (serve({'/': page, '/scenarios/': ...})).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.bin': 'application/octet-stream',
};
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// The copy of `file` to send for `accepted` (the request's Accept-Encoding): [path, encoding].
async function chooseCopy(file, accepted) {
  for (const [suffix, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
    try {
      if ((await stat(file + suffix)).isFile()) return [file + suffix, encoding];
    } catch {
      // no such copy
    }
  }
  return [file, null];
}

/// The static host's answer for `roots` ({'/': folder, '/scenarios/': folder}): a function of
/// (request, response, pathname) that sends the file, with its bytes counted in `bytesSent()`.
export function staticFiles(roots) {
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  let bodyBytes = 0;
  const answer = async (request, response, pathname) => {
    const prefix = prefixes.find((p) => pathname.startsWith(p));
    if (prefix === undefined) {
      response.writeHead(404).end();
      return;
    }
    let relative = decodeURIComponent(pathname.slice(prefix.length));
    if (relative === '' || relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(roots[prefix], relative);
    if (!file.startsWith(path.resolve(roots[prefix]) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const [sent, encoding] = await chooseCopy(file, request.headers['accept-encoding'] || '');
      const [body, info] = await Promise.all([readFile(sent), stat(sent)]);
      const tag = `"${info.size}-${info.mtimeMs}"`;
      const headers = {
        ETag: tag,
        'Last-Modified': info.mtime.toUTCString(),
        'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        ...(encoding ? { 'Content-Encoding': encoding } : {}),
      });
      response.end(body);
      bodyBytes += body.length;
    } catch {
      response.writeHead(404).end();
    }
  };
  return { answer, bytesSent: () => bodyBytes };
}

/// Listens on 127.0.0.1:`port` (0: a free one) with `handler`; resolves to {origin, close()}.
export function listen(handler, port = 0) {
  const server = createServer(handler);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      origin: `http://127.0.0.1:${server.address().port}`,
      close: () => new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
    }));
  });
}

/// Serves `roots` on `port`; resolves to {origin, bodyBytesSent(), close()}: the bytes of the
/// files sent so far, as they crossed the line (a 304 sends none).
export async function serve(roots, port = 0) {
  const files = staticFiles(roots);
  const host = await listen((request, response) => {
    files.answer(request, response, new URL(request.url, 'http://127.0.0.1').pathname);
  }, port);
  return { ...host, bodyBytesSent: files.bytesSent };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args.splice(at, 2)[1]) : 8000;
  const folder = path.resolve(args[0] || 'build/web');
  const { origin } = await serve({ '/': folder }, port);
  console.log(`Twenty Tricks is served at ${origin}/ (Ctrl+C stops it)`);
}

// A static file server on 127.0.0.1 for the tests: the built page at /, the scenario scripts
// at /scenarios/. close() cuts the network for the offline test.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/// Serves `roots` ({'/': folder, '/scenarios/': folder}) on a free port; resolves to
/// {origin, bodyBytesSent(), close()}.
export function serve(roots) {
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  let bodyBytes = 0;
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const prefix = prefixes.find((p) => url.pathname.startsWith(p));
    let relative = decodeURIComponent(url.pathname.slice(prefix.length));
    if (relative === '' || relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(roots[prefix], relative);
    if (!file.startsWith(path.resolve(roots[prefix]) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const [body, info] = await Promise.all([readFile(file), stat(file)]);
      // Validators, as a static host sends them: a revalidation of an unchanged file is a 304
      // without its body.
      const tag = `"${info.size}-${info.mtimeMs}"`;
      const headers = { ETag: tag, 'Last-Modified': info.mtime.toUTCString(), 'Cache-Control': 'no-cache' };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(body);
      bodyBytes += body.length;
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({
        origin,
        /// The bytes of the files sent so far (a 304 sends none).
        bodyBytesSent: () => bodyBytes,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}

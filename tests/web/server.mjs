// The page served to the tests as a static host serves it (platform/web/serve.mjs), with the
// controls a test needs whatever the browser engine: each browser profile gets the page under a
// folder of its own, /p/N/, where index.html starts with that profile's init scripts (run before
// the page's own, as a driver's init scripts are); a root can be cut as on a dead network; a file
// can be missing, or held back until released; the files can go out slowly, as over a slow
// network; and every path asked for is noted.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { listen, staticFiles } from '../../platform/web/serve.mjs';

const PROFILE_FOLDER = /^\/p\/(\d+)(\/.*)$/;
const PACED_PIECE = 16384;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// `response` with its body sent at `rate` bytes a second, a piece at a time.
function paced(response, rate) {
  const slow = {
    writeHead: (...head) => {
      response.writeHead(...head);
      return slow;
    },
    end: async (body) => {
      for (let at = 0; body && at < body.length && !response.destroyed; at += PACED_PIECE) {
        const piece = body.subarray(at, at + PACED_PIECE);
        response.write(piece);
        await sleep((1000 * piece.length) / rate);
      }
      response.end();
    },
  };
  return slow;
}

/// Serves `roots` ({'/': page, '/scenarios/': folder}); resolves to the server's controls.
export async function testServer(roots) {
  const files = staticFiles(roots);
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  const profiles = new Map(); // id: the page's head script
  const cutRoots = new Set();
  const missing = [];
  const holds = [];
  const asked = [];
  let rate = 0;
  const host = await listen(async (request, response) => {
    let pathname = new URL(request.url, 'http://127.0.0.1').pathname;
    const inProfile = pathname.match(PROFILE_FOLDER);
    const profile = inProfile ? Number(inProfile[1]) : null;
    if (inProfile) pathname = inProfile[2];
    asked.push(pathname);
    const root = prefixes.find((prefix) => pathname.startsWith(prefix));
    if (cutRoots.has(root)) {
      request.socket.destroy();
      return;
    }
    if (missing.some((pattern) => pattern.test(pathname))) {
      response.writeHead(404).end();
      return;
    }
    for (const hold of holds.filter((h) => h.pattern.test(pathname))) {
      hold.held.push(pathname);
      await hold.released;
    }
    if (profiles.has(profile) && (pathname === '/' || pathname === '/index.html')) {
      const page = await readFile(path.join(roots['/'], 'index.html'), 'utf8');
      const body = page.replace('<head>', `<head>\n<script>${profiles.get(profile)}</script>`);
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
      response.end(body);
      return;
    }
    files.answer(request, rate ? paced(response, rate) : response, pathname);
  });
  let profileCount = 0;
  return {
    origin: host.origin,
    /// A folder of the page for one profile whose pages run `scripts` ([function, argument]
    /// pairs) first: its address, which the profile's pages are opened under.
    profileFolder(scripts) {
      const id = ++profileCount;
      profiles.set(id, scripts.map(([script, argument]) =>
        `try { (${script})(${JSON.stringify(argument ?? null)}); } catch (error) { console.error(error); }`).join('\n'));
      return `${host.origin}/p/${id}`;
    },
    /// The requests for `root`'s files fail from now on, as on a dead network.
    cut: (root) => cutRoots.add(root),
    /// The files whose paths match `pattern` are missing (404) from now on.
    hide: (pattern) => missing.push(pattern),
    /// Holds back the files whose paths match `pattern`: resolves to {held, release()}.
    holdBack(pattern) {
      let release;
      const hold = { pattern, held: [], released: new Promise((resolve) => { release = resolve; }) };
      holds.push(hold);
      return { held: hold.held, release: () => release() };
    },
    /// The files go out at `bytesPerSecond` from now on (0: at once).
    pace: (bytesPerSecond) => { rate = bytesPerSecond; },
    /// Every path asked for so far, without the profile's folder.
    asked: () => asked.slice(),
    close: host.close,
  };
}

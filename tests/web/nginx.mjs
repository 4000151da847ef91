// The page served by Debian's nginx with the shipped configuration (platform/web/nginx/), as a
// real host serves it: started on a free port of 127.0.0.1 in a folder of its own, stopped after.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const NGINX = process.env.TT_NGINX || '/usr/sbin/nginx';
const BROTLI_MODULE = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/// nginx serving `pageFolder` with `siteConf` (the shipped server block, its root and port set
/// here); resolves to {origin, close()}.
export async function startNginx(pageFolder, siteConf) {
  const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-nginx-'));
  const port = await freePort();
  const site = readFileSync(siteConf, 'utf8')
    .replace(/listen \[::\]:80;\n/, '')
    .replace(/listen 80;/, `listen 127.0.0.1:${port};`)
    .replace(/^(\s*)root [^;]+;/m, `$1root ${path.resolve(pageFolder)};`);
  writeFileSync(path.join(folder, 'site.conf'), site);
  copyFileSync('/etc/nginx/mime.types', path.join(folder, 'mime.types'));
  mkdirSync(path.join(folder, 'temp'));
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((kind) => `${kind}_temp_path ${folder}/temp/${kind};`).join('\n  ');
  writeFileSync(path.join(folder, 'nginx.conf'), `load_module ${BROTLI_MODULE};
daemon off;
worker_processes 1;
pid ${folder}/nginx.pid;
error_log ${folder}/error.log;
${process.getuid?.() === 0 ? 'user root;' : ''}
events {}
http {
  access_log off;
  ${temp}
  include site.conf;
}
`);
  const server = spawn(NGINX, ['-p', folder, '-c', path.join(folder, 'nginx.conf')], { stdio: 'pipe' });
  let said = '';
  server.stderr.on('data', (chunk) => { said += chunk; });
  const origin = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    try {
      await get(origin, '/sw.js');
      break;
    } catch (error) {
      if (i > 50 || server.exitCode !== null) {
        server.kill();
        throw new Error(`nginx did not start: ${said || error.message}`);
      }
      await sleep(100);
    }
  }
  return {
    origin,
    close: async () => {
      server.kill('SIGQUIT');
      await new Promise((resolve) => server.once('exit', resolve));
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/// One GET of `pathname`: resolves to {status, headers, body} with the body as sent.
export function get(origin, pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    const asked = request(`${origin}${pathname}`, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    asked.on('error', reject);
    asked.end();
  });
}

/// The body as the browser sees it, its Content-Encoding undone.
export function decoded(response) {
  const encoding = response.headers['content-encoding'];
  if (encoding === 'br') return brotliDecompressSync(response.body);
  if (encoding === 'gzip') return gunzipSync(response.body);
  return response.body;
}

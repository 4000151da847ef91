// The web build in Debian's headless Chromium, served on 127.0.0.1 by this script:
//   node run.mjs --page build/web --native build/release/platform/twenty-tricks --out DIR
// every scenario script inside the page, real input on a phone-sized and a desktop-sized page,
// the offline reload, and the page's pictures beside the native ones. Exits 1 on any failure.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { pageFaultChecks } from './faults.mjs';
import { desktopChecks, failureChecks, installChecks, loadingChecks, playChecks } from './play.mjs';
import { runNative } from './positions.mjs';
import { runScenarios } from './scenarios.mjs';
import { screenChecks } from './screens.mjs';
import { streamingChecks } from './streaming.mjs';
import { serve } from '../../platform/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? path.resolve(process.argv[at + 1]) : fallback;
};
const pageFolder = option('--page', path.join(root, 'build/web'));
const native = option('--native', path.join(root, 'build/release/platform/twenty-tricks'));
const out = option('--out', path.join(root, 'build/web-tests'));
const scenarios = path.join(root, 'tests/scenarios');
const scripts = path.join(here, 'scripts');
const parallel = Number(process.env.TT_WEB_PARALLEL || 2);
// TT_WEB_ONLY=scenarios|input|streaming|pictures runs one part (while working on it).
const only = process.env.TT_WEB_ONLY;
const wanted = (part) => !only || only === part;
mkdirSync(out, { recursive: true });

const roots = { '/': pageFolder, '/scenarios/': scenarios, '/web-scripts/': scripts };
const log = (line) => console.log(line);
const failures = [];
const browser = await launch();

async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    log(`  passed ${name}${note ? ': ' + note : ''} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    log(`  FAILED ${name}: ${error.message}`);
    failures.push(name);
  }
}

if (wanted('scenarios')) {
  log('== the scenario scripts in the page ==');
  const server = await serve(roots);
  const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
  const result = await runScenarios({ context, origin: server.origin, scenarios, parallel, log });
  failures.push(...result.failures);
  log(`  ${result.count - result.failures.length} of ${result.count} scripts passed`);
  await context.close();
  await server.close();
}

if (wanted('input')) {
  log('== real input ==');
  const positions = path.join(out, 'positions');
  for (const script of readdirSync(scripts).filter((name) => name.startsWith('positions'))) {
    runNative(native, path.join(scripts, script), positions);
  }
  const starPoints = JSON.parse(readFileSync(path.join(scenarios, 'round14/star.json'), 'utf8'));
  // The phone's last check cuts the network: the others get a server of their own.
  let server = await serve(roots);
  for (const [name, body] of playChecks({ browser, server, positions, starPoints, out })) await check(name, body);
  await server.close();
  server = await serve(roots);
  const checks = [...installChecks({ server }), ...loadingChecks({ browser, server, out }),
                  ...pageFaultChecks({ browser, server, positions, out }),
                  ...desktopChecks({ browser, server, positions }),
                  ...failureChecks({ browser, server, out })];
  for (const [name, body] of checks) await check(name, body);
  await server.close();
}

if (wanted('streaming')) {
  log('== the title first, the rest streamed; offline; nginx ==');
  const positions = path.join(out, 'positions');
  runNative(native, path.join(scripts, 'positions.play'), positions);
  const nginxConf = path.join(root, 'platform/web/nginx/twenty-tricks.conf');
  for (const [name, body] of streamingChecks({ browser, positions, scenarios, out, pageFolder, nginxConf })) {
    // Each check has a server of its own: the offline one cuts it.
    const server = await serve(roots);
    await check(name, () => body(server));
    await server.close();
  }
}

if (wanted('pictures')) {
  log('== pictures ==');
  const server = await serve(roots);
  for (const [name, body] of screenChecks({ browser, server, native, scripts, out })) await check(name, body);
  await server.close();
}

await browser.close();
if (failures.length > 0) {
  log(`web tests: ${failures.length} failed: ${failures.join(', ')}`);
  process.exit(1);
}
log('web tests: all passed');

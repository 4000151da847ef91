// The web build in three browser engines (Chromium, Firefox ESR, WebKitGTK), served on 127.0.0.1
// by this script:
//   node run.mjs --page build/web --native build/release/platform/twenty-tricks --out DIR
// on each engine: every scenario script inside the page, real input on a phone-sized and a
// desktop-sized page, the streaming and offline checks, and the page's pictures beside the
// native ones (DIR/ENGINE/). A check needing what an engine lacks says so and is skipped there.
// Exits 1 on any failure.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ENGINE_NAMES, startEngine, stopDisplay } from './engines.mjs';
import { pageFaultChecks } from './faults.mjs';
import { desktopChecks, failureChecks, installChecks, loadingChecks, playChecks } from './play.mjs';
import { runNative } from './positions.mjs';
import { restartNote, runScenarios } from './scenarios.mjs';
import { screenChecks } from './screens.mjs';
import { testServer } from './server.mjs';
import { streamingChecks } from './streaming.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? path.resolve(process.argv[at + 1]) : fallback;
};
const pageFolder = option('--page', path.join(root, 'build/web'));
const native = option('--native', path.join(root, 'build/release/platform/twenty-tricks'));
const outRoot = option('--out', path.join(root, 'build/web-tests'));
const scenarios = path.join(root, 'tests/scenarios');
const scripts = path.join(here, 'scripts');
const parallel = Number(process.env.TT_WEB_PARALLEL || 2);
// TT_WEB_ONLY=scenarios|input|streaming|pictures runs one part, TT_WEB_ENGINES=firefox,webkit
// some engines (while working on them).
const only = process.env.TT_WEB_ONLY;
const wanted = (part) => !only || only === part;
const engineNames = (process.env.TT_WEB_ENGINES || ENGINE_NAMES.join(',')).split(',');

const roots = { '/': pageFolder, '/scenarios/': scenarios, '/web-scripts/': scripts };
const log = (line) => console.log(line);
const failures = [];

// Where the tests tap: the native game's dump of the screens they pass through.
const positions = path.join(outRoot, 'positions');
mkdirSync(positions, { recursive: true });
for (const script of readdirSync(scripts).filter((name) => name.startsWith('positions'))) {
  runNative(native, path.join(scripts, script), positions);
}
const starPoints = JSON.parse(readFileSync(path.join(scenarios, 'round14/star.json'), 'utf8'));
const nginxConf = path.join(root, 'platform/web/nginx/twenty-tricks.conf');

// Runs `checks` ([name, body, features]) one by one; a check whose feature the engine lacks is
// skipped with the reason. `body` gets what `each()` gives before it (a server of its own).
async function runChecks(engine, checks, each = async () => undefined) {
  for (const [name, body, needs = []] of checks) {
    const missing = needs.map((feature) => engine.lacks(feature)).find(Boolean);
    if (missing) {
      log(`  skipped ${name}: ${missing}`);
      continue;
    }
    const started = Date.now();
    const own = await each();
    try {
      const note = await body(own);
      log(`  passed ${name}${note ? ': ' + note : ''} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      log(`  FAILED ${name}: ${error.message}`);
      failures.push(`${engine.name}: ${name}`);
    } finally {
      if (own) await own.close();
    }
  }
}

for (const engineName of engineNames) {
  const started = Date.now();
  const out = path.join(outRoot, engineName);
  mkdirSync(out, { recursive: true });
  log(`==== ${engineName} ====`);
  const engine = await startEngine(engineName);

  if (wanted('scenarios')) {
    log('== the scenario scripts in the page ==');
    const server = await testServer(roots);
    const profile = await engine.newProfile(server, { viewport: { width: 960, height: 640 } });
    const result = await runScenarios({ profile, scenarios, parallel, log });
    failures.push(...result.failures.map((script) => `${engineName}: ${script}`));
    log(`  ${result.count - result.failures.length} of ${result.count} scripts passed${restartNote(result)}`);
    await profile.close();
    await server.close();
  }

  if (wanted('input')) {
    log('== real input ==');
    // The phone's last check cuts the network, the failures' check hides the title's files:
    // each group has a server of its own.
    for (const group of [
      (server) => playChecks({ engine, server, positions, starPoints, out }),
      (server) => [...installChecks({ engine, server }), ...loadingChecks({ engine, server, out }),
                   ...pageFaultChecks({ engine, server, positions, out }),
                   ...desktopChecks({ engine, server, positions, out })],
      (server) => failureChecks({ engine, server, out }),
    ]) {
      const server = await testServer(roots);
      await runChecks(engine, group(server));
      await server.close();
    }
  }

  if (wanted('streaming')) {
    log('== the title first, the rest streamed; offline; nginx ==');
    // Each check has a server of its own: the offline one cuts it.
    await runChecks(engine, streamingChecks({ engine, positions, scenarios, out, pageFolder, nginxConf }),
                    () => testServer(roots));
  }

  if (wanted('pictures')) {
    log('== pictures ==');
    const server = await testServer(roots);
    await runChecks(engine, screenChecks({ engine, server, native, scripts, out }));
    await server.close();
  }

  await engine.close();
  log(`  ${engineName}: ${((Date.now() - started) / 1000).toFixed(0)} s`);
}
stopDisplay();
if (failures.length > 0) {
  log(`web tests: ${failures.length} failed: ${failures.join(', ')}`);
  process.exit(1);
}
log('web tests: all passed');

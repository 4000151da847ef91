// Every play script of tests/scenarios/ inside the page, as the native scenario tests run
// them: its "# options:" line becomes the query, a ".store" file beside it the saved progress
// it starts from, and each script gets a save folder of its own (a fresh install).
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function findScripts(folder, base = folder) {
  const found = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...(await findScripts(full, base)));
    else if (entry.name.endsWith('.play')) found.push(path.relative(base, full));
  }
  return found.sort();
}

/// The page's query for one script (relative to the scenarios folder).
export async function scriptQuery(scenarios, script, serial) {
  const text = await readFile(path.join(scenarios, script), 'utf8');
  const query = new URLSearchParams({ script: 'scenarios/' + script });
  const line = text.match(/^# options: *(.*)$/m);
  const words = line ? line[1].trim().split(/\s+/) : [];
  for (let i = 0; i < words.length; ++i) {
    const key = words[i].replace(/^--/, '');
    const value = words[i + 1] && !words[i + 1].startsWith('--') ? words[++i] : '';
    query.set(key, value);
  }
  const store = script.replace(/\.play$/, '.store');
  try {
    await readFile(path.join(scenarios, store));
    query.set('store', 'scenarios/' + store);
  } catch {
    // no saved progress: a fresh install
  }
  query.set('save-dir', `/save/run${serial}`);
  return query;
}

/// Waits until the page's title says how its play script ended; resolves to the status.
export async function scriptStatus(tab, timeout) {
  const title = await tab.until(() => /^(status:|error)/.test(document.title) && document.title, null, { timeout });
  return String(title).startsWith('status:') ? Number(String(title).slice(7)) : -1;
}

/// Runs every script, `parallel` tabs at a time, in one browser profile; resolves to the count,
/// the failures and the scripts whose page had to start the game a second time.
export async function runScenarios({ profile, scenarios, parallel, log }) {
  const scripts = await findScripts(scenarios);
  const failures = [];
  const restarted = [];
  let next = 0;
  async function worker() {
    const tab = await profile.newTab();
    while (next < scripts.length) {
      const serial = next++;
      const script = scripts[serial];
      const lines = [];
      const stopListening = tab.onLine((line) => lines.push(line));
      const started = Date.now();
      const query = await scriptQuery(scenarios, script, serial);
      await tab.open(`${profile.base}/index.html?${query}`);
      let status;
      try {
        status = await scriptStatus(tab, 240000);
      } catch (error) {
        status = `no end (${error.message.split('\n')[0]})`;
      }
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      if (lines.some((line) => line.includes('twenty-tricks: started a second time'))) restarted.push(script);
      if (status !== 0) {
        // The page's last lines (a driver that polls for them has them a moment later) and
        // its error screen's text, if it shows one.
        await sleep(200);
        const shown = await tab.isShown('#error').catch(() => false);
        if (shown) lines.push('error screen: ' + (await tab.text('#error-text')));
        log(`  FAILED ${script}: status ${status} (${seconds} s)\n` +
            lines.slice(-12).map((l) => '      ' + l.slice(0, 300)).join('\n'));
        failures.push(script);
      }
      stopListening();
    }
    await tab.close();
  }
  await Promise.all(Array.from({ length: parallel }, worker));
  return { count: scripts.length, failures, restarted };
}

/// What a run's count says beside it of the scripts whose page started the game again.
export function restartNote(result) {
  return result.restarted.length ? ` (started a second time: ${result.restarted.join(', ')})` : '';
}

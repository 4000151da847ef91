// The web build's figures for docs/performance.md (bench/run-benchmarks.sh), as JSON:
//   node measure.mjs --page build/web --native GAME --out web.json [--runs 5] [--only mobile]
// The download: each file plain, gzip and brotli, and what a first visit really fetches (the
// service worker's copy included). A phone's visits on an emulated mobile network and a slowed
// CPU (4G and the slow mobile profile): the title drawn, the title answering a tap, the bytes
// before the title, the whole first visit, every file arrived, and a second visit. The time from navigation to the first drawn title frame in
// headless Chromium, each run in a fresh context (nothing cached). The busiest round played in
// the page for a few seconds: what a frame's step and draw take on the page's thread, the
// interval between frames, the CPU time all of Chromium's processes spend on a frame, and the
// page's memory; beside it the same round in the native window under a virtual display. And per
// browser engine (Chromium, Firefox ESR, WebKitGTK): the first drawn title frame, the busiest
// round's frame rate and the engine's memory.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { PHONE_SCREEN, launch, phoneOnNetwork } from './browser.mjs';
import { ENGINE_NAMES, startEngine, stopDisplay } from './engines.mjs';
import { Screens, runNative, toPage } from './positions.mjs';
import { testServer } from './server.mjs';
import { serve } from '../../platform/web/serve.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const pageFolder = path.resolve(option('--page', 'build/web'));
const nativeGame = option('--native', null) && path.resolve(option('--native', null));
const out = path.resolve(option('--out', 'web.json'));
const runs = Number(option('--runs', '5'));
const BUSIEST_ROUND = option('--round', 'Round17');
const VIEWPORT = { width: 960, height: 640 };
const PLAY_SECONDS = 5;
// The round is made busy as a player would: the accelerator tapped twice, the boy skating at
// the middle speed with the gauge and the rink moving.
const ACCELERATOR_TAPS = 2;
const BUSY_TIMELINE = '"name":"midspeed"';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Each file of the page by kind (the hash left out of its name): plain, gzip and brotli, as the
// build wrote them beside it.
function downloadSizes() {
  const files = {};
  const add = (kind, file) => {
    const sizes = files[kind] || (files[kind] = { files: 0, bytes: 0, gzip: 0, brotli: 0 });
    sizes.files += 1;
    sizes.bytes += readFileSync(file).length;
    sizes.gzip += readFileSync(file + '.gz').length;
    sizes.brotli += readFileSync(file + '.br').length;
  };
  for (const name of readdirSync(pageFolder)) {
    if (/\.[0-9a-f]{12}\.(js|wasm|css)$/.test(name) || /^(index\.html|sw\.js)$/.test(name)) {
      add(name.replace(/\.[0-9a-f]{12}/, ''), path.join(pageFolder, name));
    }
  }
  for (const name of readdirSync(path.join(pageFolder, 'files')).filter((n) => n.endsWith('.bin'))) {
    const group = /^(\w+?)-(files|1x|2x)\./.exec(name);
    add(group[1] === 'MainScene' ? `title: ${group[2]}` : `the rest: ${group[2]}`,
        path.join(pageFolder, 'files', name));
  }
  return files;
}

// Taps the title's play button until the game answers (its menu sound); the milliseconds from
// `started` (Date.now() before the navigation).
async function untilTitleAnswers(page, started, play) {
  let answered = false;
  const listener = (message) => { answered ||= message.text().includes('"path":"wav/menuSelect.mp3"'); };
  page.on('console', listener);
  const { x, y } = toPage(PHONE_SCREEN.viewport, play);
  while (!answered) {
    if (Date.now() - started > 120000) throw new Error('the title answered no tap in two minutes');
    await page.touchscreen.tap(x, y).catch(() => {});
    await sleep(50);
  }
  page.off('console', listener);
  return Date.now() - started;
}

// A phone's first visit on `network` and, once everything has arrived and the offline copy is
// in place, its second visit. The network's emulation holds the page's downloads only, not the
// service worker's: the first visit is timed without the worker (every download emulated), the
// second after a visit with it.
async function mobileVisit(browser, server, network, play) {
  const { origin } = server;
  const first = await phoneOnNetwork(browser, network, { serviceWorkers: 'block' });
  let bytesAtTitle = null;
  first.page.on('console', (message) => {
    if (bytesAtTitle === null && message.text().startsWith('first frame drawn')) bytesAtTitle = first.bytes();
  });
  const started = Date.now();
  await first.page.goto(`${origin}/index.html?events=console`);
  const answers = await untilTitleAnswers(first.page, started, play);
  const drawn = await first.page.evaluate(() => performance.getEntriesByName('first frame drawn')[0].startTime);
  await first.page.waitForFunction(() => window.everythingArrived, null, { timeout: 600000, polling: 500 });
  const arrived = await first.page.evaluate(() => performance.getEntriesByName('everything arrived')[0].startTime);
  const firstVisitBytes = first.bytes();
  await first.context.close();

  const phone = await phoneOnNetwork(browser, network);
  await phone.page.goto(`${origin}/index.html?events=console`);
  await phone.page.waitForFunction(() => window.everythingArrived && window.offlineCopyKept, null,
                                   { timeout: 600000, polling: 500 });
  const again = Date.now();
  await phone.page.goto(`${origin}/index.html?events=console`);
  const secondAnswers = await untilTitleAnswers(phone.page, again, play);
  const secondDrawn = await phone.page.evaluate(() => performance.getEntriesByName('first frame drawn')[0].startTime);
  await phone.context.close();
  return {
    title_drawn_ms: drawn,
    title_answers_tap_ms: answers,
    bytes_before_title: bytesAtTitle,
    first_visit_bytes: firstVisitBytes,
    everything_arrived_ms: arrived,
    second_visit_title_drawn_ms: secondDrawn,
    second_visit_answers_tap_ms: secondAnswers,
  };
}

async function mobileVisits(browser, server, play) {
  const result = {};
  for (const network of ['4g', 'slow']) {
    const visits = [];
    for (let i = 0; i < runs; ++i) visits.push(await mobileVisit(browser, server, network, play));
    result[network] = Object.fromEntries(Object.keys(visits[0]).map((key) =>
      [key, median(visits.map((visit) => visit[key]))]));
    result[network].runs = visits.length;
  }
  return result;
}

// A person's first visit on a screen: the bytes the server sends (compressed) until
// the title is drawn and the offline copy is in place, the service worker's own requests
// included.
async function firstVisit(browser, server, screen) {
  const context = await browser.newContext(screen);
  const page = await context.newPage();
  const before = server.bodyBytesSent();
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
  const toTitle = server.bodyBytesSent() - before;
  await page.waitForFunction(() => window.offlineCopyKept, null, { timeout: 120000 });
  await sleep(500);
  const withOfflineCopy = server.bodyBytesSent() - before;
  await context.close();
  return { bytes_to_title: toTitle, bytes_with_offline_copy: withOfflineCopy };
}

// Navigation to the first drawn title frame on a screen, in a fresh context each time.
async function firstFrame(browser, origin, screen) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(screen);
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('first frame drawn')[0].startTime));
    await context.close();
  }
  return { runs: times, median_ms: median(times) };
}

// The processes of the browser `root`: its own and every descendant.
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) tree.push(...(children.get(tree[i]) || []));
  return tree;
}

// CPU seconds (user and system) a process has spent, 0 once it is gone.
function cpuSeconds(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) / 100;
  } catch {
    return 0;
  }
}

const treeCpu = (root) => processTree(root).reduce((sum, pid) => sum + cpuSeconds(pid), 0);

// The browser this script launched: its child process running Chromium.
function browserPid() {
  for (const pid of processTree(process.pid).slice(1)) {
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chromium')) return pid;
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('no Chromium among this script\'s processes');
}

// Resident memory (MiB) of the browser's processes by kind: the page's renderer, the GPU
// process (the software rasterizer), the rest.
function residentByKind(root) {
  const kinds = {};
  for (const pid of processTree(root)) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const kind = (/--type=([a-z-]+)/.exec(command) || [null, 'browser'])[1];
      const kib = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
      kinds[kind] = (kinds[kind] || 0) + kib / 1024;
    } catch {
      // gone meanwhile
    }
  }
  return kinds;
}

// The busiest round played in the page.
async function busiestRound(chromium, origin, accelerator) {
  const context = await chromium.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  let busy = false;
  page.on('console', (message) => { busy ||= message.text().includes(BUSY_TIMELINE); });
  await page.goto(`${origin}/index.html?start=${BUSIEST_ROUND}&events=console`);
  await page.waitForFunction(() => window.Module && Module.framesDrawn > 60, null, { timeout: 60000 });
  const { x, y } = toPage(VIEWPORT, accelerator);
  for (let i = 0; i < ACCELERATOR_TAPS; ++i) {
    await page.mouse.click(x, y);
    await sleep(500);
  }
  if (!busy) throw new Error(`the page's ${BUSIEST_ROUND} did not start ${BUSY_TIMELINE}`);
  const browser = browserPid();
  const cpuBefore = treeCpu(browser);
  const figures = await page.evaluate((seconds) => new Promise((resolve) => {
    const startFrames = Module.framesDrawn;
    const startTime = performance.now();
    const intervals = [];
    let last = startTime;
    const tick = (now) => {
      intervals.push(now - last);
      last = now;
      if (now - startTime < seconds * 1000) {
        requestAnimationFrame(tick);
        return;
      }
      const count = Module.framesDrawn - startFrames;
      resolve({ frames: Module.frameTimes.slice(-count), count, intervals,
                seconds: (now - startTime) / 1000, wasmBytes: wasmMemory.buffer.byteLength });
    };
    requestAnimationFrame(tick);
  }), PLAY_SECONDS);
  const cpu = treeCpu(browser) - cpuBefore;
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const resident = residentByKind(browser);
  await context.close();
  return {
    round: BUSIEST_ROUND,
    step_and_draw_median_ms: median(figures.frames),
    step_and_draw_p99_ms: percentile(figures.frames, 0.99),
    interval_median_ms: median(figures.intervals),
    frames_per_second: figures.count / figures.seconds,
    cpu_ms_per_frame: (1000 * cpu) / figures.count,
    wasm_memory_mib: figures.wasmBytes / 1048576,
    js_heap_mib: metrics.JSHeapUsedSize / 1048576,
    resident_mib: resident,
  };
}

// Resident memory (MiB) of every browser process this script started, its display and sound
// servers left out: with one engine running one page, that engine's cost.
function browsersResident() {
  let kib = 0;
  for (const pid of processTree(process.pid).slice(1)) {
    try {
      if (/Xvfb|pulseaudio/.test(readFileSync(`/proc/${pid}/cmdline`, 'utf8'))) continue;
      kib += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    } catch {
      // gone meanwhile
    }
  }
  return kib / 1024;
}

// One engine's figures (engines.mjs): navigation to the first drawn title frame in a fresh
// profile each run, and the busiest round played for a few seconds by the mouse: frames a
// second, a frame's step and draw, and the memory of the engine's processes and the game's.
async function engineFigures(name, server, accelerator) {
  const engine = await startEngine(name);
  try {
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const fresh = await engine.newProfile(server, { viewport: VIEWPORT });
      const tab = await fresh.newTab();
      await tab.open(`${fresh.base}/index.html`);
      await tab.until(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
      times.push(await tab.run(() => performance.getEntriesByName('first frame drawn')[0].startTime));
      await fresh.close();
    }
    const profile = await engine.newProfile(server, { viewport: VIEWPORT });
    const tab = await profile.newTab();
    let busy = false;
    tab.onLine((line) => { busy ||= line.includes(BUSY_TIMELINE); });
    await tab.open(`${profile.base}/index.html?start=${BUSIEST_ROUND}&events=console`);
    await tab.until(() => window.Module && Module.framesDrawn > 60, null, { timeout: 60000 });
    for (let i = 0; i < ACCELERATOR_TAPS; ++i) {
      await tab.click(toPage(VIEWPORT, accelerator));
      await sleep(500);
    }
    await sleep(200);
    if (!busy) throw new Error(`${name}: the page's ${BUSIEST_ROUND} did not start ${BUSY_TIMELINE}`);
    const figures = await tab.run((seconds) => new Promise((resolve) => {
      const startFrames = Module.framesDrawn;
      const turns = Module.frameTimes.length;
      const started = performance.now();
      setTimeout(() => resolve({
        steps: Module.framesDrawn - startFrames, frames: Module.frameTimes.slice(turns),
        seconds: (performance.now() - started) / 1000, wasmBytes: wasmMemory.buffer.byteLength,
      }), seconds * 1000);
    }), PLAY_SECONDS);
    const resident = browsersResident();
    await profile.close();
    return {
      first_title_frame_median_ms: median(times),
      first_title_frame_runs: times,
      round: BUSIEST_ROUND,
      frames_per_second: figures.frames.length / figures.seconds,
      game_steps_per_second: figures.steps / figures.seconds,
      step_and_draw_median_ms: median(figures.frames),
      browser_resident_mib: resident,
      wasm_memory_mib: figures.wasmBytes / 1048576,
    };
  } finally {
    await engine.close();
  }
}

async function perEngine(accelerator) {
  const server = await testServer({ '/': pageFolder });
  const figures = {};
  for (const name of ENGINE_NAMES) figures[name] = await engineFigures(name, server, accelerator);
  await server.close();
  stopDisplay();
  return figures;
}

// The same round in the native window under a virtual display: the window loop paces itself to
// 60 frames a second, so the CPU time it spends over five seconds, over 300, is its frame cost
// (all its threads, the software rasterizer's included).
async function nativeWindow(accelerator) {
  const display = `:${90 + Math.floor(Math.random() * 9)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', `${VIEWPORT.width}x${VIEWPORT.height}x24`,
                              '-nolisten', 'tcp'], { stdio: 'ignore' });
  await sleep(1000);
  const environment = { ...process.env, DISPLAY: display };
  const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-window-'));
  const events = path.join(folder, 'events.jsonl');
  const game = spawn(nativeGame, ['--start', BUSIEST_ROUND, '--save-dir', folder, '--events', events],
                     { env: environment, stdio: 'ignore' });
  await sleep(2000);
  // The window opens at the screen's size, in its corner: design points map as in the page.
  const { x, y } = toPage(VIEWPORT, accelerator);
  for (let i = 0; i < ACCELERATOR_TAPS; ++i) {
    execFileSync('xdotool', ['mousemove', String(Math.round(x)), String(Math.round(y)), 'click', '1'],
                 { env: environment });
    await sleep(500);
  }
  const busy = readFileSync(events, 'utf8').includes(BUSY_TIMELINE);
  const before = cpuSeconds(game.pid);
  await sleep(PLAY_SECONDS * 1000);
  const spent = cpuSeconds(game.pid) - before;
  const resident = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${game.pid}/status`, 'utf8'))[1]);
  game.kill();
  xvfb.kill();
  rmSync(folder, { recursive: true, force: true });
  if (!busy) throw new Error(`the window's ${BUSIEST_ROUND} did not start ${BUSY_TIMELINE}`);
  return { round: BUSIEST_ROUND, cpu_ms_per_frame: (1000 * spent) / (60 * PLAY_SECONDS),
           resident_mib: resident / 1024 };
}

// Where a player touches the node `name` on the screen `start` opens (`screen` names its dump),
// from the native game's dump: the page's design area is the same.
function designPoint(start, screen, name) {
  const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-measure-'));
  const script = path.join(folder, 'where.play');
  writeFileSync(script, `# options: --start ${start}\nwait 0.5\ndump ${screen}.json\n`);
  runNative(nativeGame, script, folder);
  const point = new Screens(folder).designPoint(screen, name);
  rmSync(folder, { recursive: true, force: true });
  return point;
}

if (!nativeGame) throw new Error('--native GAME is needed: the screens are laid out by it');
const playButton = designPoint('MainScene', 'title', 'menuPlay');
// --only engines: the figures of each browser engine alone.
if (option('--only', null) === 'engines') {
  const result = { engines: await perEngine(designPoint(BUSIEST_ROUND, 'round', 'm_touchNode')) };
  writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result, null, 2));
  process.exit(0);
}
// --only mobile: the phone's visits on the mobile networks alone (while working on the start).
if (option('--only', null) === 'mobile') {
  const server = await serve({ '/': pageFolder });
  const browser = await launch();
  const result = { phone_on_mobile_networks: await mobileVisits(browser, server, playButton) };
  await browser.close();
  await server.close();
  writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result, null, 2));
  process.exit(0);
}
const accelerator = designPoint(BUSIEST_ROUND, 'round', 'm_touchNode');
const server = await serve({ '/': pageFolder });
const browser = await launch();
const result = {
  download: downloadSizes(),
  first_visit: {
    desktop: await firstVisit(browser, server, { viewport: VIEWPORT }),
    phone: await firstVisit(browser, server, PHONE_SCREEN),
  },
  first_title_frame: await firstFrame(browser, server.origin, { viewport: VIEWPORT }),
  first_title_frame_phone: await firstFrame(browser, server.origin, PHONE_SCREEN),
  phone_on_mobile_networks: await mobileVisits(browser, server, playButton),
  busiest_round: await busiestRound(browser, server.origin, accelerator),
  native_window: await nativeWindow(accelerator),
  engines: await perEngine(accelerator),
  chromium: browser.version(),
  viewport: VIEWPORT,
};
await browser.close();
await server.close();
writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
console.log(JSON.stringify(result, null, 2));

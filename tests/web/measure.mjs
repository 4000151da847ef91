// The web build's figures for docs/performance.md, as JSON:
//   node measure.mjs --page build/web --out web.json [--runs 5]
// the download (each file plain, gzip and brotli), the time from navigation to the first drawn
// title frame in headless Chromium (fresh profile, nothing cached), the frame time of the
// busiest round in the page, and the page's memory.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch } from './browser.mjs';
import { serve } from './server.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const pageFolder = path.resolve(option('--page', 'build/web'));
const nativeGame = option('--native', null);
const out = path.resolve(option('--out', 'web.json'));
const runs = Number(option('--runs', '5'));
const BUSIEST_ROUND = option('--round', 'Round17');
const VIEWPORT = { width: 960, height: 640 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};

function downloadSizes() {
  const files = {};
  for (const name of ['twenty-tricks.wasm', 'twenty-tricks.js', 'twenty-tricks.data', 'index.html',
                      'page.js', 'page.css']) {
    const bytes = readFileSync(path.join(pageFolder, name));
    files[name] = {
      bytes: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  }
  return files;
}

// Navigation to the first drawn title frame, in a fresh context each time.
async function firstFrame(browser, origin) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('first frame drawn')[0].startTime));
    await context.close();
  }
  return { runs: times, median_ms: median(times) };
}

// The busiest round played in the page for a few seconds: the time each frame's step and draw
// takes on the page's thread, the interval between drawn frames, and the memory.
async function busiestRound(browser, origin) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`${origin}/index.html?start=${BUSIEST_ROUND}`);
  await page.waitForFunction(() => window.Module && Module.framesDrawn > 60, null, { timeout: 60000 });
  const figures = await page.evaluate(() => new Promise((resolve) => {
    const startFrames = Module.framesDrawn;
    const startTime = performance.now();
    const intervals = [];
    let last = performance.now();
    const tick = (now) => {
      intervals.push(now - last);
      last = now;
      if (now - startTime < 5000) {
        requestAnimationFrame(tick);
      } else {
        const count = Module.framesDrawn - startFrames;
        resolve({ frames: Module.frameTimes.slice(-count), intervals,
                  fps: (1000 * count) / (now - startTime), wasmBytes: wasmMemory.buffer.byteLength });
      }
    };
    requestAnimationFrame(tick);
  }));
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  await context.close();
  return {
    round: BUSIEST_ROUND,
    frame_median_ms: median(figures.frames),
    frame_p99_ms: percentile(figures.frames, 0.99),
    interval_median_ms: median(figures.intervals),
    frames_per_second: figures.fps,
    wasm_memory_mib: figures.wasmBytes / 1048576,
    js_heap_mib: metrics.JSHeapUsedSize / 1048576,
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const cpuSeconds = (pid) => {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100; // utime + stime, in clock ticks
};

// The same round in the native window under a virtual display: the window loop paces itself to
// 60 frames a second, so the CPU time it spends over five seconds, over 300, is its frame cost
// (all its threads, the software rasterizer's included).
async function nativeWindow() {
  if (!nativeGame) return null;
  const display = `:${90 + Math.floor(Math.random() * 9)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', `${VIEWPORT.width}x${VIEWPORT.height}x24`,
                              '-nolisten', 'tcp'], { stdio: 'ignore' });
  await sleep(1000);
  const game = spawn(nativeGame, ['--start', BUSIEST_ROUND],
                     { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  await sleep(2000);
  const before = cpuSeconds(game.pid);
  await sleep(5000);
  const spent = cpuSeconds(game.pid) - before;
  game.kill();
  xvfb.kill();
  return { round: BUSIEST_ROUND, cpu_ms_per_frame: (1000 * spent) / 300 };
}

const server = await serve({ '/': pageFolder });
const browser = await launch();
const result = {
  download: downloadSizes(),
  first_title_frame: await firstFrame(browser, server.origin),
  busiest_round: await busiestRound(browser, server.origin),
  native_window: await nativeWindow(),
  chromium: browser.version(),
  viewport: VIEWPORT,
};
await browser.close();
await server.close();
writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
console.log(JSON.stringify(result, null, 2));

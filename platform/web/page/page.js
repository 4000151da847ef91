// The page around the game. Sections: the command line from the query; the downloads with
// their progress bar; the saved progress in the browser's storage; the page's life (back
// gesture, hidden tab, the game's end); the loading, error and ended screens; the start.
//
// The query holds the game's command-line options (?start=Round14&lang=zh&seed=7 is
// --start Round14 --lang zh --seed 7). Three are the page's own: script=PATH plays a play
// script fetched relative to the page (headless, as --script does) and ends with the console
// line "script status N" and the title "status:N"; events=console writes the event log on
// the console; store=PATH starts from that saved progress (a fresh install otherwise).
'use strict';

(function () {
  const DEFAULT_SAVE_DIR = '/save';
  const params = new URLSearchParams(location.search);
  const byId = (id) => document.getElementById(id);
  const recentErrors = [];
  let failed = false;
  let ended = false;

  // --- the command line -------------------------------------------------------------------
  const saveDir = params.get('save-dir') || DEFAULT_SAVE_DIR;
  const scriptUrl = params.get('script');
  const args = ['--resources', '/Resources'];
  for (const [key, value] of params) {
    if (key === 'script') {
      args.push('--headless', '--script', fsPathFor(value));
    } else if (key === 'events') {
      args.push('--events', value === 'console' ? '/dev/stdout' : value);
    } else if (key !== 'store' && key !== 'save-dir') {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
  }
  args.push('--save-dir', saveDir);

  // Where a file fetched from `url` lies in the game's file system: under /scripts, by the
  // path it has on the server, so that files found beside a script are beside it here too.
  function fsPathFor(url) {
    return '/scripts' + decodeURIComponent(new URL(url, location.href).pathname);
  }

  // --- downloads ----------------------------------------------------------------------------
  const progress = { loaded: new Map(), total: new Map() };
  function showProgress() {
    let loaded = 0;
    let total = 0;
    for (const [name, size] of progress.total) {
      total += size;
      loaded += Math.min(progress.loaded.get(name) || 0, size);
    }
    const share = total > 0 ? loaded / total : 0;
    byId('progress').style.width = (100 * share).toFixed(1) + '%';
    byId('loading-text').textContent =
      total > 0 ? `Loading… ${(loaded / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB` : 'Loading…';
  }

  async function download(url) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`Cannot download ${url}: the network is unreachable (${error.message}).`);
    }
    if (!response.ok) throw new Error(`Cannot download ${url}: the server answered ${response.status}.`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress.total.set(url, total);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      progress.loaded.set(url, whole.byteLength);
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      progress.loaded.set(url, loaded);
      showProgress();
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  async function downloadText(url) {
    return new TextDecoder().decode(await download(url));
  }

  // The play script and the stroke files it names (found beside it), as [path, text] pairs.
  async function scriptFiles() {
    if (!scriptUrl) return [];
    const text = await downloadText(scriptUrl);
    const files = [[fsPathFor(scriptUrl), text]];
    const base = new URL(scriptUrl, location.href);
    for (const match of text.matchAll(/^\s*stroke\s+(\S+)/gm)) {
      const url = new URL(match[1], base).href;
      files.push([fsPathFor(url), await downloadText(url)]);
    }
    return files;
  }

  // --- saved progress -------------------------------------------------------------------------
  // The game keeps each file it saves in local storage under the file's path (the engine's
  // store/AtomicFileWeb.cpp); they go back into the game's file system before it starts.
  const KEPT = 'twenty-tricks:';
  function restoreSaves(seedFiles) {
    const FS = Module.FS;
    FS.mkdirTree(saveDir);
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(KEPT)) continue;
      const file = key.slice(KEPT.length);
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')) || '/');
      FS.writeFile(file, localStorage.getItem(key));
    }
    for (const [file, bytes] of seedFiles) FS.writeFile(file, new Uint8Array(bytes));
  }

  // --- the page's life ----------------------------------------------------------------------
  // The back gesture (history navigation) is the game's back key: one history entry of our own
  // is taken back each time, and laid again. It is laid at the first touch, click or key, since
  // browsers skip entries a page adds before the player has done anything.
  let backArmed = false;
  function armBackKey() {
    if (backArmed || ended || scriptUrl) return;
    backArmed = true;
    history.pushState({ twentyTricks: true }, '');
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown']) {
    window.addEventListener(type, armBackKey, { capture: true, passive: true });
  }
  window.addEventListener('popstate', () => {
    if (!backArmed || ended) return;
    backArmed = false;
    if (Module._tt_web_back) Module._tt_web_back();
    armBackKey();
  });

  function reportVisibility() {
    if (Module._tt_web_visibility) Module._tt_web_visibility(document.hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', reportVisibility);
  window.addEventListener('pagehide', () => {
    if (Module._tt_web_visibility) Module._tt_web_visibility(1);
  });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) reportVisibility();
  });

  // --- screens --------------------------------------------------------------------------------
  function showError(text) {
    if (failed) return;
    failed = true;
    byId('loading').hidden = true;
    byId('error-text').textContent = text;
    byId('error').hidden = false;
    console.error('twenty-tricks: ' + text);
    if (!document.title.startsWith('status:')) document.title = 'error';
  }
  byId('error-retry').addEventListener('click', () => location.reload());
  byId('play-again').addEventListener('click', () => location.reload());

  function webglAvailable() {
    try {
      return !!document.createElement('canvas').getContext('webgl');
    } catch (error) {
      return false;
    }
  }

  // --- the start ------------------------------------------------------------------------------
  async function start() {
    if (!webglAvailable()) {
      showError('This browser gives the page no WebGL, which the game draws with. ' +
                'Turn on hardware acceleration or try another browser.');
      return;
    }
    let wasm, data, scripts, store;
    try {
      [wasm, data, scripts, store] = await Promise.all([
        download('twenty-tricks.wasm'),
        download('twenty-tricks.data'),
        scriptFiles(),
        params.has('store') ? download(params.get('store')) : Promise.resolve(null),
      ]);
    } catch (error) {
      showError(error.message);
      return;
    }
    performance.mark('downloaded');
    const seedFiles = store ? [[saveDir + '/store.txt', store]] : [];
    window.Module = {
      arguments: args,
      canvas: byId('canvas'),
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (line) => console.log(line),
      printErr: (line) => {
        console.warn(line);
        recentErrors.push(line);
        if (recentErrors.length > 6) recentErrors.shift();
      },
      preRun: [
        () => {
          restoreSaves(seedFiles);
          for (const [path, text] of scripts) {
            Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            Module.FS.writeFile(path, text);
          }
        },
      ],
      onAbort: (what) => showError(['The game stopped: ' + what, ...recentErrors].join('\n')),
      // Called by the game (platform/web/WebMain.cpp).
      frameDrawn: (milliseconds) => {
        const times = Module.frameTimes;
        if (times.length === 0) {
          byId('loading').hidden = true;
          const mark = performance.mark('first frame drawn');
          console.log(`first frame drawn ${mark.startTime.toFixed(0)} ms after navigation`);
        }
        times.push(milliseconds);
        if (times.length > 3600) times.splice(0, 600);
        ++Module.framesDrawn;
      },
      frameTimes: [], // milliseconds each of the last frames took to step and draw
      framesDrawn: 0, // turns of the game's 60 Hz clock so far (a still picture is not redrawn)
      gameEnded: () => {
        ended = true;
        byId('ended').hidden = false;
      },
      cannotStart: (status) => showError(['The game cannot start (status ' + status + ').', ...recentErrors].join('\n')),
      scriptFinished: (status) => {
        byId('loading').hidden = true;
        console.log('script status ' + status);
        document.title = 'status:' + status;
      },
    };
    const code = document.createElement('script');
    code.src = 'twenty-tricks.js';
    code.onerror = () => showError('Cannot download twenty-tricks.js.');
    document.body.appendChild(code);
    // Automated runs (scripts) leave the service worker out; a person's visit installs it.
    if (!scriptUrl && 'serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch((error) =>
        console.warn('twenty-tricks: no offline copy: ' + error.message));
    }
  }

  window.addEventListener('error', (event) => showError('The page failed: ' + event.message));
  start();
})();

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
      response = await fetch(url, { cache: 'no-cache' });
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
  // Each file the game saves reaches keepFile (the engine's store/AtomicFileWeb.cpp) and is kept
  // twice. Local storage takes it at once and has it after a reload even when the page goes
  // away the next moment, but the browser writes it to disk only seconds later. A strict
  // IndexedDB transaction completes once the disk has it: that is when the game hears its flush
  // done, so a flush it has reported survives a crash of the browser. Both copies carry a
  // generation and the start takes the newer one. A play script's run keeps its files in local
  // storage only and hears at once, so its event log has each flush in the frame it happens.
  const KEPT = 'twenty-tricks:';
  const DATABASE = 'twenty-tricks';
  const FILES = 'files';
  let generation = 0;
  let database = null;

  // The page's IndexedDB, or null where the browser gives none (local storage alone then).
  function openDatabase() {
    return new Promise((resolve) => {
      try {
        const request = indexedDB.open(DATABASE, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(FILES);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      } catch (error) {
        resolve(null);
      }
    });
  }

  // The kept files as a map from path to the newer copy, {generation, text}.
  async function keptFiles() {
    const files = new Map();
    const take = (path, copy) => {
      if (!copy || typeof copy.text !== 'string' || !Number.isFinite(copy.generation)) return;
      const known = files.get(path);
      if (!known || known.generation < copy.generation) files.set(path, copy);
      generation = Math.max(generation, copy.generation);
    };
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(KEPT)) continue;
      try {
        take(key.slice(KEPT.length), JSON.parse(localStorage.getItem(key)));
      } catch (error) {
        // a damaged copy: the other one counts
      }
    }
    database = await openDatabase();
    if (database) {
      await new Promise((resolve) => {
        const request = database.transaction(FILES).objectStore(FILES).openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) return resolve();
          take(cursor.key, cursor.value);
          cursor.continue();
        };
        request.onerror = () => resolve();
      });
    }
    return files;
  }

  function keepFile(path, text, pending) {
    const copy = { generation: ++generation, text };
    let kept = true;
    try {
      localStorage.setItem(KEPT + path, JSON.stringify(copy));
    } catch (error) {
      kept = false;
    }
    const answer = (done) => Module._tt_web_file_kept(pending, done ? 1 : 0);
    if (scriptUrl || !database) return answer(kept);
    try {
      const transaction = database.transaction(FILES, 'readwrite', { durability: 'strict' });
      transaction.objectStore(FILES).put(copy, path);
      transaction.oncomplete = () => answer(true);
      transaction.onabort = () => answer(kept);
      transaction.commit();
    } catch (error) {
      answer(kept);
    }
  }

  // The kept files, then the saved progress a test starts from, go into the game's memory.
  function restoreSaves(kept, seedFiles) {
    const FS = Module.FS;
    FS.mkdirTree(saveDir);
    for (const [file, copy] of kept) {
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')) || '/');
      FS.writeFile(file, copy.text);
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

  // Browsers hold a page's audio until the player has done something. SDL asks to resume on
  // the first touchstart, which is not yet such a gesture on a phone, and then stops asking; so
  // the page asks again at every gesture's end until the sound runs.
  function resumeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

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

  // The picture set the game will show (the engine's pictureScaleFor): the double one from 1.5
  // screen pixels per design unit of its 960 x 640 picture, the screen held sideways. Only that
  // package is downloaded; a picture the game wants from the other set is taken from this one.
  function pictureSet() {
    const long = Math.max(innerWidth, innerHeight) * devicePixelRatio;
    const short = Math.min(innerWidth, innerHeight) * devicePixelRatio;
    return Math.min(long / 960, short / 640) >= 1.5 ? 'pictures-2x' : 'pictures-1x';
  }

  // The offline copy: the service worker keeps the page's files, and the picture package this
  // screen uses once the page names it.
  async function keepOffline(pictures) {
    const registration = await navigator.serviceWorker.register('sw.js');
    const worker = (await navigator.serviceWorker.ready).active;
    const answer = new MessageChannel();
    const kept = new Promise((resolve) => { answer.port1.onmessage = (event) => resolve(event.data); });
    worker.postMessage({ keep: [pictures + '.js', pictures + '.data'] }, [answer.port2]);
    if ((await kept) !== 'kept') throw new Error('the service worker kept no pictures');
    window.offlineCopyKept = registration.scope;
  }

  // --- the start ------------------------------------------------------------------------------
  async function start() {
    // The downloads go first: the WebGL check can take a moment of its own (a software
    // renderer starting up), and the network goes on meanwhile. The code compiles as soon as
    // it is here, while the pictures and sounds still arrive.
    const pictures = pictureSet();
    const compiled = download('twenty-tricks.wasm').then((bytes) => WebAssembly.compile(bytes));
    const everything = Promise.all([
      compiled,
      download('twenty-tricks.data'),
      download(pictures + '.data'),
      scriptFiles(),
      params.has('store') ? download(params.get('store')) : Promise.resolve(null),
      keptFiles(),
    ]);
    everything.catch(() => {}); // a failure is shown once, below
    if (!webglAvailable()) {
      showError('This browser gives the page no WebGL, which the game draws with. ' +
                'Turn on hardware acceleration or try another browser.');
      return;
    }
    let wasm, data, pictureData, scripts, store, kept;
    try {
      [wasm, data, pictureData, scripts, store, kept] = await everything;
    } catch (error) {
      showError(error.message);
      return;
    }
    performance.mark('downloaded');
    const seedFiles = store ? [[saveDir + '/store.txt', store]] : [];
    window.Module = {
      arguments: args,
      canvas: byId('canvas'),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm),
          (error) => showError('The game\'s code does not start in this browser: ' + error.message));
        return {};
      },
      getPreloadedPackage: (name) => (name === 'twenty-tricks.data' ? data : pictureData),
      print: (line) => console.log(line),
      printErr: (line) => {
        console.warn(line);
        recentErrors.push(line);
        if (recentErrors.length > 6) recentErrors.shift();
      },
      preRun: [
        () => {
          restoreSaves(kept, seedFiles);
          for (const [path, text] of scripts) {
            Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            Module.FS.writeFile(path, text);
          }
        },
      ],
      onAbort: (what) => showError(['The game stopped: ' + what, ...recentErrors].join('\n')),
      // Called by the game (platform/web/WebMain.cpp and the engine's store/AtomicFileWeb.cpp).
      keepFile,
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
    // The picture package's loader, then the game, in that order.
    for (const file of [pictures + '.js', 'twenty-tricks.js']) {
      const code = document.createElement('script');
      code.src = file;
      code.async = false;
      code.onerror = () => showError(`Cannot download ${file}.`);
      document.body.appendChild(code);
    }
    // Automated runs (scripts) leave the service worker out; a person's visit installs it.
    if (!scriptUrl && 'serviceWorker' in navigator) {
      keepOffline(pictures).catch((error) => console.warn('twenty-tricks: no offline copy: ' + error.message));
    }
  }

  window.addEventListener('error', (event) => showError('The page failed: ' + event.message));
  start();
})();

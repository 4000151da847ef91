// The page around the game. Sections: the page's words in English and Chinese; the command line
// from the query; the downloads with their progress bar; the saved progress in the browser's
// storage; the page's life (back gesture, sound, hidden tab, the game's end); the loading,
// error and ended screens; the picture set and the offline copy; the start.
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

  // --- the page's words, in the game's language: Chinese when the query or the browser asks ----
  const CHINESE = /^zh/i.test(params.get('lang') || navigator.language || '');
  const WORDS = CHINESE ? {
    loading: '正在载入…',
    loadingAmount: (loaded, total) => `正在载入… ${loaded} / ${total} MB`,
    cannotStartTitle: 'Twenty Tricks 无法启动',
    tryAgain: '再试一次',
    thanks: '谢谢游玩',
    playAgain: '再玩一次',
    turn: '请把手机横过来玩',
    noWebgl: '这个浏览器没有为页面提供 WebGL，而游戏用它绘图。请打开硬件加速，或换一个浏览器。',
    unreachable: (url, why) => `无法下载 ${url}：网络不通（${why}）。`,
    refused: (url, status) => `无法下载 ${url}：服务器回答 ${status}。`,
    notDownloaded: (file) => `无法下载 ${file}。`,
    codeRefused: (why) => `游戏的代码无法在这个浏览器中运行：${why}`,
    stopped: (what) => `游戏停止了：${what}`,
    cannotStart: (status) => `游戏无法启动（状态 ${status}）。`,
    pageFailed: (what) => `页面出错：${what}`,
  } : {
    loading: 'Loading…',
    loadingAmount: (loaded, total) => `Loading… ${loaded} of ${total} MB`,
    cannotStartTitle: 'Twenty Tricks cannot start',
    tryAgain: 'Try again',
    thanks: 'Thanks for playing',
    playAgain: 'Play again',
    turn: 'Turn your phone sideways to play',
    noWebgl: 'This browser gives the page no WebGL, which the game draws with. ' +
             'Turn on hardware acceleration or try another browser.',
    unreachable: (url, why) => `Cannot download ${url}: the network is unreachable (${why}).`,
    refused: (url, status) => `Cannot download ${url}: the server answered ${status}.`,
    notDownloaded: (file) => `Cannot download ${file}.`,
    codeRefused: (why) => `The game's code does not start in this browser: ${why}`,
    stopped: (what) => `The game stopped: ${what}`,
    cannotStart: (status) => `The game cannot start (status ${status}).`,
    pageFailed: (what) => `The page failed: ${what}`,
  };
  if (CHINESE) {
    document.documentElement.lang = 'zh-Hans';
    for (const [id, text] of [['loading-text', WORDS.loading], ['error-title', WORDS.cannotStartTitle],
                              ['error-retry', WORDS.tryAgain], ['ended-title', WORDS.thanks],
                              ['play-again', WORDS.playAgain], ['turn-text', WORDS.turn]]) {
      byId(id).textContent = text;
    }
  }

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
  // The build (platform/web/assemble_page.py) names every file with its hash and splits the
  // game's files into groups, one a screen in the order a player meets them; each group comes
  // as its layouts and sounds ("files") and its pictures in each set ("1x", "2x"). The title's
  // group comes with the program; the others stream once the title is drawn.
  const BUILD = JSON.parse(byId('build').textContent);
  const GROUPS = new Map(BUILD.groups.map((group) => [group.name, group]));
  const RESOURCES = '/Resources/';

  // Bytes of the downloads the loading bar counts, as the files are before compression.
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
      total > 0 ? WORDS.loadingAmount((loaded / 1e6).toFixed(1), (total / 1e6).toFixed(1)) : WORDS.loading;
  }

  async function fetchOk(url, options = {}) {
    let response;
    try {
      response = await fetch(url, options);
    } catch (error) {
      throw new Error(WORDS.unreachable(url, error.message));
    }
    if (!response.ok) throw new Error(WORDS.refused(url, response.status));
    return response;
  }

  // The body of `response` as it arrives, counted into `counter` (a map of bytes by url).
  function countedBody(response, url, counter) {
    const reader = response.body.getReader();
    return new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) return controller.close();
        counter.set(url, (counter.get(url) || 0) + value.length);
        if (counter === progress.loaded) showProgress();
        controller.enqueue(value);
      },
      cancel: (why) => reader.cancel(why),
    });
  }

  async function download(url, options = {}, counter = progress.loaded) {
    const response = await fetchOk(url, options);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      counter.set(url, whole.byteLength);
      return whole;
    }
    return new Response(countedBody(response, url, counter)).arrayBuffer();
  }

  async function downloadText(url) {
    return new TextDecoder().decode(await download(url, { cache: 'no-cache' }));
  }

  // The program compiles while it downloads.
  async function compileProgram() {
    progress.total.set(BUILD.wasm, BUILD.wasmBytes);
    const response = await fetchOk(BUILD.wasm);
    const counted = new Response(countedBody(response, BUILD.wasm, progress.loaded),
                                 { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(counted);
    return WebAssembly.compile(await counted.arrayBuffer());
  }

  // A bundle's files: its index (JSON, behind its length) and then their bodies.
  function unbundle(buffer, url) {
    const bytes = new Uint8Array(buffer);
    const indexLength = new DataView(buffer).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + indexLength)));
    const files = [];
    let at = 4 + indexLength;
    for (const [path, size] of index) {
      files.push([path, bytes.subarray(at, at + size)]);
      at += size;
    }
    if (at !== bytes.length) throw new Error(WORDS.notDownloaded(url));
    return files;
  }

  // --- the game's files as they arrive ----------------------------------------------------------
  // A part is one download of a group: {url, bytes, files}. What has arrived goes into the
  // game's file system; a screen opens once each part of its groups is there (the game asks
  // through shareArrived and waits behind its own card).
  const arrivedParts = new Set();
  const partLoads = new Map(); // url -> the promise of its files
  const streamed = new Map(); // bytes of the parts on their way, by url
  let pictures = '1x'; // the picture set the page fetches
  let gameFilesReady = false;
  let grewToDouble = false; // the page started with the plain pictures and grew past them
  const earlyFiles = []; // arrived before the game's file system was there

  const otherSet = (set) => (set === '2x' ? '1x' : '2x');
  function partsOf(groupName, set = pictures) {
    const group = GROUPS.get(groupName);
    return group ? [group.files, group[set]].filter(Boolean) : [];
  }
  // What a screen waits for: its groups' files, and their pictures in either set (the engine
  // shows a picture of either).
  function partsOfScreen(screen) {
    return (BUILD.screens[screen] || []).flatMap((name) => {
      const group = GROUPS.get(name);
      const other = group[otherSet(pictures)];
      return partsOf(name).filter((part) => part !== group[pictures] || !other || !arrivedParts.has(other.url));
    });
  }

  function writeFiles(files) {
    const FS = Module.FS;
    for (const [path, body] of files) {
      const full = RESOURCES + path;
      FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
      FS.writeFile(full, body);
    }
  }

  // Fetches one part (once, however often asked) and hands its files to the game.
  function loadPart(part, priority, counter = streamed) {
    if (!partLoads.has(part.url)) {
      const load = download(part.url, { priority }, counter).then((buffer) => {
        const files = unbundle(buffer, part.url);
        noteArrived(files);
        if (gameFilesReady) writeFiles(files);
        else earlyFiles.push(...files);
        arrivedParts.add(part.url);
        // A page grown past the plain set shows each screen's double pictures once they come.
        if (grewToDouble && part.url.includes('-2x.') && Module._tt_web_pictures_arrived) {
          Module._tt_web_pictures_arrived();
        }
        return files;
      });
      load.catch(() => partLoads.delete(part.url)); // tried again later
      partLoads.set(part.url, load);
    }
    return partLoads.get(part.url);
  }

  // After the title: every other part, in the order of play, four at a time (on a phone the
  // round trips cost more than the bandwidth) at a low priority; a screen the player asks for
  // comes first. A failed download is tried again a little later.
  const hurried = [];
  let streaming = false;
  function nextPart() {
    for (const part of hurried) if (!arrivedParts.has(part.url) && !partLoads.has(part.url)) return part;
    for (const group of BUILD.groups) {
      for (const part of partsOf(group.name)) {
        if (!arrivedParts.has(part.url) && !partLoads.has(part.url)) return part;
      }
    }
    return null;
  }
  function everythingArrived() {
    return BUILD.groups.every((group) => partsOf(group.name).every((part) => arrivedParts.has(part.url)));
  }
  async function streamWorker() {
    let pause = 500;
    for (let part = nextPart(); part; part = nextPart()) {
      try {
        await loadPart(part, 'low');
        pause = 500;
      } catch (error) {
        console.warn('twenty-tricks: ' + error.message + ' (tried again)');
        await new Promise((resolve) => setTimeout(resolve, pause));
        pause = Math.min(2 * pause, 10000);
      }
    }
  }
  async function streamTheRest() {
    if (streaming) return;
    streaming = true;
    while (!everythingArrived()) {
      await Promise.all([streamWorker(), streamWorker(), streamWorker(), streamWorker()]);
      // What the workers left are the downloads a screen hurried, still on their way (one
      // that fails is the workers' again).
      await Promise.allSettled([...partLoads.values()]);
    }
    streaming = false;
    performance.mark('everything arrived');
    window.everythingArrived = true;
    keepOffline().catch((error) => console.warn('twenty-tricks: no offline copy: ' + error.message));
  }

  // Asked by the game (platform/web/WebMain.cpp): how much of a screen's files are here, 0 to 1.
  function shareArrived(screen) {
    const parts = partsOfScreen(screen);
    let total = 0;
    let loaded = 0;
    for (const part of parts) {
      total += part.bytes;
      loaded += arrivedParts.has(part.url) ? part.bytes : Math.min(streamed.get(part.url) || 0, part.bytes);
    }
    if (parts.every((part) => arrivedParts.has(part.url))) return 1;
    return Math.min(loaded / total, 0.99);
  }
  function hurryFiles(screen) {
    hurried.unshift(...partsOfScreen(screen).filter((part) => !arrivedParts.has(part.url)));
    for (const part of hurried) if (!arrivedParts.has(part.url)) loadPart(part, 'high').catch(() => {});
    streamTheRest();
  }
  // True while `path` (a resource: "wav/round7/jump.mp3") is in a part still to come.
  const comingFiles = new Set(BUILD.groups.flatMap((group) => group.files ? group.files.files : []));
  function isOnItsWay(path) {
    return comingFiles.has(path);
  }
  function noteArrived(files) {
    for (const [path] of files) comingFiles.delete(path);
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

  // The game may be open in two tabs of one browser, each with the progress it read when it
  // started. A tab's save of the progress takes what this tab changed since its last save onto
  // what is stored now, so that no tab undoes another's: a key this tab did not change keeps the
  // stored value, a number it changed moves by as much (a bulb spent in each tab is two bulbs
  // spent), a flag it changed takes the new value. Local storage, which every tab shares, holds
  // what is stored now.
  const PROGRESS_FILE = /\/store\.txt$/;
  const lastSaved = new Map(); // path -> the text this tab's game last read or wrote

  // The store's lines (the engine's store/KeyValueStore.cpp): a map from key to "bool:true",
  // "int:3"...; null for a text that is not a whole store file.
  function storeEntries(text) {
    const lines = (text || '').split('\n');
    if (lines[0] !== '# Twenty Tricks progress') return null;
    const entries = new Map();
    for (const line of lines.slice(1)) {
      if (line === '' || line.startsWith('# end ')) continue;
      const equals = line.indexOf('=');
      if (equals <= 0 || !/^(bool:(true|false)|int:-?\d+)$/.test(line.slice(equals + 1))) return null;
      entries.set(line.slice(0, equals), line.slice(equals + 1));
    }
    return entries;
  }
  function storeText(entries) {
    const keys = [...entries.keys()].sort();
    return ['# Twenty Tricks progress', ...keys.map((key) => `${key}=${entries.get(key)}`),
            `# end ${keys.length}`, ''].join('\n');
  }
  function mergedProgress(mine, before, stored) {
    const ours = storeEntries(mine);
    const theirs = storeEntries(stored);
    if (!ours || !theirs) return mine;
    const base = storeEntries(before) || new Map();
    const merged = new Map(theirs);
    for (const [key, value] of ours) {
      const was = base.get(key);
      if (value === was) continue;
      const number = (entry) => (entry && entry.startsWith('int:') ? Number(entry.slice(4)) : null);
      if (number(value) !== null && number(was) !== null && number(merged.get(key)) !== null) {
        merged.set(key, 'int:' + (number(merged.get(key)) + number(value) - number(was)));
      } else if (!(value === 'bool:false' && was === undefined && merged.get(key) === 'bool:true')) {
        merged.set(key, value); // a flag this tab never saw set does not unset it
      }
    }
    return storeText(merged);
  }
  function storedCopy(path) {
    try {
      return JSON.parse(localStorage.getItem(KEPT + path));
    } catch (error) {
      return null;
    }
  }

  function keepFile(path, text, pending) {
    const answer = (done) => Module._tt_web_file_kept(pending, done ? 1 : 0);
    // A play script's run is one tab's: its files are kept as they are, at once.
    if (scriptUrl || !PROGRESS_FILE.test(path)) return keepCopies(path, text, answer);
    // Read, merged and written back in one go, before the page may go away (a save on leaving).
    const stored = storedCopy(path);
    if (stored && Number.isFinite(stored.generation)) generation = Math.max(generation, stored.generation);
    const merged = stored && typeof stored.text === 'string' ? mergedProgress(text, lastSaved.get(path), stored.text) : text;
    lastSaved.set(path, text);
    keepCopies(path, merged, answer);
  }

  // Both copies of a file; `answer` hears whether it reached the disk.
  function keepCopies(path, text, answer) {
    const copy = { generation: ++generation, text };
    let kept = true;
    try {
      localStorage.setItem(KEPT + path, JSON.stringify(copy));
    } catch (error) {
      kept = false;
    }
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
      lastSaved.set(file, copy.text);
    }
    for (const [file, bytes] of seedFiles) {
      FS.writeFile(file, new Uint8Array(bytes));
      lastSaved.set(file, new TextDecoder().decode(bytes));
    }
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

  // The turn-your-phone hint's own rule (page.css); the sound the page holds in the background.
  const upright = matchMedia('(orientation: portrait) and (pointer: coarse)');
  let soundHeld = false;

  // Browsers hold a page's audio until the player has done something. SDL asks to resume on
  // the first touchstart, which is not yet such a gesture on a phone, and then stops asking; so
  // the page asks again at every gesture's end until the sound runs (not in the background).
  function resumeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended' && !soundHeld && !document.hidden && !upright.matches) {
      audio.resume();
    }
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // The game is in the background while its tab is hidden, and while the turn-your-phone hint
  // covers it (a race must not go on unseen): its clock stands and its sound is held, and both
  // go on when it shows again. The sound is resumed only if the page held it.
  function reportVisibility() {
    const away = document.hidden || upright.matches;
    if (window.Module && Module._tt_web_visibility) Module._tt_web_visibility(away ? 1 : 0);
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (away && audio.state === 'running') {
      soundHeld = true;
      audio.suspend();
    } else if (!away && soundHeld) {
      soundHeld = false;
      audio.resume();
    }
  }
  document.addEventListener('visibilitychange', reportVisibility);
  upright.addEventListener('change', reportVisibility);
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

  // The game failed: what it said last, or that the browser has no WebGL. A browser without
  // WebGL is told apart only then: a context made just to look costs a software renderer's
  // start on the way to the title.
  function showGameFailed(what) {
    if (startAgainAfterFalseTrap(what)) return;
    showError(webglAvailable() ? [what, ...recentErrors].join('\n') : WORDS.noWebgl);
  }

  // WebKit's JavaScript engine now and then stops the game during its start with a wasm trap
  // that did not happen ("Out of bounds memory access", once "Unreachable code should not be
  // executed"): in WebKitGTK 2.50, 9 starts of 2,880 at random places (the MP3 decoder, strtod,
  // the font reader), none of 1,280 with its signal-guarded wasm memory turned off
  // (JSC_useWasmFastMemory=false), none in Chromium or Firefox. Such a start, before anything
  // was drawn, is made once more; a second one shows the error.
  const RESTARTED = 'twenty-tricks:restarted';
  function startAgainAfterFalseTrap(what) {
    const firstFrameDrawn = window.Module && Module.frameTimes && Module.frameTimes.length > 0;
    if (firstFrameDrawn || !/RuntimeError/.test(what)) return false;
    try {
      if (sessionStorage.getItem(RESTARTED)) return false;
      sessionStorage.setItem(RESTARTED, what);
    } catch (error) {
      return false;
    }
    location.reload();
    return true;
  }

  function webglAvailable() {
    try {
      return !!document.createElement('canvas').getContext('webgl');
    } catch (error) {
      return false;
    }
  }

  // The picture set the game will show (the engine's pictureScaleFor): the double one from 1.5
  // screen pixels per design unit of its 960 x 640 picture, the screen held sideways.
  function pictureSet() {
    const long = Math.max(innerWidth, innerHeight) * devicePixelRatio;
    const short = Math.min(innerWidth, innerHeight) * devicePixelRatio;
    return Math.min(long / 960, short / 640) >= 1.5 ? '2x' : '1x';
  }
  // A page that grows past it fetches the double set then (the game shows the plain pictures
  // until theirs arrive); one that shrinks keeps the double set it has.
  window.addEventListener('resize', () => {
    if (pictures === '1x' && pictureSet() === '2x' && gameFilesReady) {
      pictures = '2x';
      grewToDouble = true;
      streamTheRest();
    }
  });

  // The offline copy: the service worker keeps each of the page's files as it passes; once
  // everything has arrived the page names what it fetched before the worker was in charge.
  let registered = null;
  function registerWorker() {
    if (scriptUrl || !('serviceWorker' in navigator)) return null;
    registered = registered || navigator.serviceWorker.register('sw.js');
    return registered;
  }
  async function keepOffline() {
    if (!registerWorker()) return;
    const registration = await registered;
    const worker = (await navigator.serviceWorker.ready).active;
    const answer = new MessageChannel();
    const kept = new Promise((resolve) => { answer.port1.onmessage = (event) => resolve(event.data); });
    worker.postMessage({ keep: [...arrivedParts] }, [answer.port2]);
    if ((await kept) !== 'kept') throw new Error('the service worker kept no files');
    window.offlineCopyKept = registration.scope;
  }

  // The title's parts in the set this screen asks for; when those cannot be had (a page
  // opened offline after a visit in the other set), the set that can.
  async function firstParts(groups) {
    const wanted = pictureSet();
    for (const set of [wanted, otherSet(wanted)]) {
      const parts = groups.flatMap((group) => partsOf(group, set));
      try {
        for (const part of parts) progress.total.set(part.url, part.bytes);
        await Promise.all(parts.map((part) => loadPart(part, 'high', progress.loaded)));
        pictures = set;
        return;
      } catch (error) {
        for (const part of parts) progress.total.delete(part.url);
        if (set !== wanted) throw error;
        console.warn(`twenty-tricks: the ${set} pictures cannot be had (${error.message}); trying the others`);
      }
    }
  }

  // --- the start ------------------------------------------------------------------------------
  async function start() {
    // The code compiles as it arrives. The title's files come first; a play script, or a page
    // that starts at another screen, has what it plays before it starts.
    const startScreen = params.get('start');
    const groups = scriptUrl ? BUILD.groups.map((group) => group.name)
      : [...new Set([...BUILD.screens.MainScene, ...(BUILD.screens[startScreen] || [])])];
    const compiled = compileProgram();
    const everything = Promise.all([
      compiled,
      firstParts(groups),
      scriptFiles(),
      params.has('store') ? download(params.get('store'), { cache: 'no-cache' }) : Promise.resolve(null),
      keptFiles(),
    ]);
    everything.catch(() => {}); // a failure is shown once, below
    let wasm, scripts, store, kept;
    try {
      [wasm, , scripts, store, kept] = await everything;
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
          (error) => showError(WORDS.codeRefused(error.message)));
        return {};
      },
      print: (line) => console.log(line),
      printErr: (line) => {
        console.warn(line);
        recentErrors.push(line);
        if (recentErrors.length > 6) recentErrors.shift();
      },
      preRun: [
        () => {
          writeFiles(earlyFiles.splice(0));
          gameFilesReady = true;
          restoreSaves(kept, seedFiles);
          for (const [path, text] of scripts) {
            Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            Module.FS.writeFile(path, text);
          }
        },
      ],
      onAbort: (what) => showGameFailed(WORDS.stopped(what)),
      // Called by the game (platform/web/WebMain.cpp and the engine's store/AtomicFileWeb.cpp).
      keepFile,
      shareArrived,
      hurryFiles,
      isOnItsWay,
      frameDrawn: (milliseconds, steps) => {
        const times = Module.frameTimes;
        if (times.length === 0) {
          byId('loading').hidden = true;
          try {
            const restarted = sessionStorage.getItem(RESTARTED);
            if (restarted) {
              console.warn(`twenty-tricks: started a second time: the browser stopped the first start (${restarted})`);
              sessionStorage.removeItem(RESTARTED);
            }
          } catch (error) {
            // no session storage: nothing was restarted
          }
          const mark = performance.mark('first frame drawn');
          console.log(`first frame drawn ${mark.startTime.toFixed(0)} ms after navigation`);
          reportVisibility(); // a page opened upright, or hidden, starts in the background
          // The rest streams once the title is up, behind its frames; the service worker
          // keeps it as it passes (automated runs, scripts, leave the worker out).
          setTimeout(() => {
            streamTheRest();
            const worker = registerWorker();
            if (worker) worker.catch((error) => console.warn('twenty-tricks: no offline copy: ' + error.message));
          }, 0);
        }
        times.push(milliseconds);
        if (times.length > 3600) times.splice(0, 600);
        Module.framesDrawn += steps;
      },
      frameTimes: [], // milliseconds each of the last turns took to step and draw
      framesDrawn: 0, // steps of the game's 60 Hz clock so far (a still picture is not redrawn)
      gameEnded: () => {
        ended = true;
        byId('ended').hidden = false;
      },
      cannotStart: (status) => showGameFailed(WORDS.cannotStart(status)),
      scriptFinished: (status) => {
        byId('loading').hidden = true;
        console.log('script status ' + status);
        document.title = 'status:' + status;
      },
    };
    const code = document.createElement('script');
    code.src = BUILD.code;
    code.onerror = () => showError(WORDS.notDownloaded(BUILD.code));
    // An error the game's code leaves uncaught before its first frame is the game failing to
    // start, not a page left loading: WebKit without WebGL has no WebGLRenderingContext at all.
    const failedToStart = (error, where) => {
      if (Module.frameTimes.length === 0 && String(where).includes(BUILD.code)) {
        showGameFailed(WORDS.stopped(error));
      }
    };
    window.addEventListener('error', (event) => failedToStart(event.message, event.filename));
    window.addEventListener('unhandledrejection', (event) => {
      failedToStart(String(event.reason), event.reason && event.reason.stack);
    });
    document.body.appendChild(code);
  }

  window.addEventListener('error', (event) => showError(WORDS.pageFailed(event.message)));
  start();
})();

// Real input in the page, as a player gives it. A phone (landscape, device scale factor 3, touch)
// plays from the title to round 1's win with taps and hears the sound start at the first one,
// keeps the win over a reload, is held upright and turned back, hides its tab, draws round 14's
// star with a finger, meets the no-bulb box, reloads with the network cut, can add the page to
// its home screen and watches a slow download. A desktop page is played with the mouse, Escape,
// Backspace and the history's back; a browser is killed after a flush and restarted; a page
// without WebGL or without its data says so. What the game does is read from its event log on
// the console (events=console).
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startEngine } from './engines.mjs';
import { Screens, toPage } from './positions.mjs';

export const PHONE = { width: 844, height: 390 };
export const PHONE_UPRIGHT = { width: 390, height: 844 };
export const DESKTOP = { width: 1280, height: 800 };
const PHONE_SCALE = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// A page of the game (a tab of engines.mjs) whose event log is followed. A browser dialog on
/// it is a failure: the game's messages are its own drawn boxes.
export class GamePage {
  constructor(tab) {
    this.tab = tab;
    this.events = [];
    this.waiters = [];
    this.dialogs = [];
    tab.onLine((text) => {
      if (text.startsWith('browser dialog: ')) this.dialogs.push(text);
      if (!text.startsWith('{')) return;
      let event;
      try {
        event = JSON.parse(text);
      } catch {
        return;
      }
      this.events.push(event);
      this.waiters = this.waiters.filter((waiter) => !waiter(event));
    });
  }

  get viewport() {
    return this.tab.viewport;
  }

  /// Opens the page of the tab's profile with `query` and waits for its first scene.
  async open(query, scene) {
    this.events = [];
    await this.tab.open(`${this.tab.profile.base}/index.html?events=console${query ? '&' + query : ''}`);
    await this.waitScene(scene);
  }

  async reload(scene) {
    this.mark();
    await this.tab.reload();
    await this.waitScene(scene);
  }

  /// Waits for an event of the log that `test` accepts (one already seen counts); resolves to it.
  waitFor(test, what, timeout = 60000) {
    const seen = this.events.find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`waited ${timeout} ms for ${what}; ` +
        `last events: ${this.events.slice(-5).map((e) => JSON.stringify(e)).join(' ')}`)), timeout);
      this.waiters.push((event) => {
        if (!test(event)) return false;
        clearTimeout(timer);
        resolve(event);
        return true;
      });
    });
  }

  /// Waits until the page has turned the game's clock `seconds` on (a turn a display frame; a
  /// slow machine's page runs slower than the wall clock).
  async gameSeconds(seconds) {
    const now = await this.tab.run(() => Module.framesDrawn);
    await this.tab.until((until) => Module.framesDrawn >= until, Math.ceil(now + seconds * 60));
  }

  waitScene(scene) {
    return this.waitFor((e) => e.type === 'scene' && e.class === scene, `the scene ${scene}`);
  }

  waitText(text) {
    return this.waitFor((e) => e.type === 'label' && e.text === text, `the text "${text}"`);
  }

  waitFlush() {
    return this.waitFor((e) => e.type === 'store' && e.flush && e.value, 'a flush that wrote');
  }

  /// Waits for the first flush that wrote after `key` was stored.
  waitFlushOf(key) {
    let stored = false;
    return this.waitFor((e) => {
      if (e.type !== 'store') return false;
      if (e.key === key) stored = true;
      return stored && e.flush && e.value;
    }, `a flush that wrote ${key}`);
  }

  /// Throws when the game has logged an error line (a picture or a file it could not read).
  expectNoErrors() {
    const errors = this.events.filter((e) => e.type === 'log' && e.priority === 'E');
    if (errors.length > 0) throw new Error(`the game logged: ${errors.map((e) => e.line).join('; ')}`);
  }

  /// Forgets the events seen so far (the next waits look at new ones only).
  mark() {
    this.events = [];
  }

  at(screens, screen, name) {
    return toPage(this.viewport, screens.designPoint(screen, name));
  }

  /// A press on the node `name` of `screen`: a tap with the profile's finger, else a click.
  press(screens, screen, name) {
    return this.tab.press(this.at(screens, screen, name));
  }

  click(screens, screen, name) {
    return this.tab.click(this.at(screens, screen, name));
  }

  pressAt(designPoint) {
    return this.tab.press(toPage(this.viewport, designPoint));
  }

  /// From the title through both intro pages to the second page's continue; what that
  /// continue opens is the caller's to wait for.
  async throughTheIntro(screens) {
    await this.gameSeconds(0.5);
    await this.press(screens, 'title', 'menuPlay');
    await this.waitScene('Welcom');
    await this.throughTheIntroPages(screens);
  }

  /// From the first intro page, open, to the second page's continue.
  async throughTheIntroPages(screens) {
    await this.gameSeconds(0.2);
    await this.press(screens, 'welcom', 'menuContinue');
    await this.waitScene('Welcom2');
    await this.gameSeconds(0.2);
    await this.press(screens, 'welcom2', 'menuContinue');
  }

  /// One finger (or the mouse) drawn through design points, a move a display frame.
  drag(points) {
    return this.tab.drag(points.map((point) => toPage(this.viewport, point)));
  }

  /// Several fingers down at once at design points, then all lifted.
  fingers(points) {
    return this.tab.fingers(points.map((point) => toPage(this.viewport, point)));
  }

  savedProgress(saveDir = '/save') {
    return this.tab.run((file) => new TextDecoder().decode(Module.FS.readFile(file)), saveDir + '/store.txt');
  }

  /// What the browser keeps of a saved file, both copies (page/page.js, keepFile).
  keptCopy(file) {
    return this.tab.run((file) => {
      const kept = localStorage.getItem('twenty-tricks:' + file);
      return kept ? JSON.parse(kept).text : '';
    }, file);
  }

  /// Makes the tab hidden or shown as the browser tells the page when the player switches
  /// away and back (the profile's tabControls).
  setHidden(hidden) {
    return this.tab.run((hidden) => window.setTabHidden(hidden), hidden);
  }

  /// Hides the tab right after the game writes a console line holding `text`, before its next
  /// frame.
  hideAtLine(text) {
    return this.tab.run((text) => {
      const print = console.log;
      console.log = (line, ...more) => {
        print(line, ...more);
        if (String(line).includes(text)) setTimeout(() => window.setTabHidden(true), 0);
      };
    }, text);
  }

  /// The canvas's drawing buffer and its size on the page.
  canvasSize() {
    return this.tab.run(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height };
    });
  }

  /// Waits until the canvas fills `viewport` sharply: its buffer is the CSS size times `scale`.
  async expectSharpCanvas(viewport, scale) {
    const want = { width: viewport.width * scale, height: viewport.height * scale };
    try {
      await this.tab.until((want) => {
        const canvas = document.getElementById('canvas');
        return canvas.width === want.width && canvas.height === want.height;
      }, want, { timeout: 10000 });
    } catch {
      throw new Error(`the canvas is ${JSON.stringify(await this.canvasSize())}, not ` +
                      `${want.width}x${want.height} filling ${viewport.width}x${viewport.height}`);
    }
    const size = await this.canvasSize();
    if (size.cssWidth !== viewport.width || size.cssHeight !== viewport.height) {
      throw new Error(`the canvas covers ${size.cssWidth}x${size.cssHeight} of the page`);
    }
  }

  /// The mean colour (0-255 each) of a rectangle of CSS pixels of a page screenshot.
  meanColour(png, rect) {
    return this.tab.run(([base64, rect, scale]) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onerror = () => reject(new Error('the screenshot does not decode'));
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = Math.round(rect.width * scale);
        canvas.height = Math.round(rect.height * scale);
        const context = canvas.getContext('2d');
        context.drawImage(image, -rect.x * scale, -rect.y * scale);
        const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
        const sum = [0, 0, 0];
        for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += data[i + c];
        resolve(sum.map((value) => value / (data.length / 4)));
      };
      image.src = 'data:image/png;base64,' + base64;
    }), [png.toString('base64'), rect, PHONE_SCALE]);
  }
}

/// window.setTabHidden(hidden): what the browser tells a page whose tab is switched away from
/// and back to.
export function tabControls() {
  window.setTabHidden = (hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState',
                          { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

/// Every audio node the game makes also feeds a meter on the page, so a test hears whether
/// sound comes out: window.soundNow() gives the audio's state and the loudest sample of the
/// meter's last window.
function listenToTheSound() {
  const Context = window.AudioContext;
  let meter = null;
  window.AudioContext = class extends Context {
    constructor(...options) {
      super(...options);
      meter = this.createAnalyser();
    }

    createScriptProcessor(...options) {
      const node = super.createScriptProcessor(...options);
      const connect = node.connect.bind(node);
      node.connect = (...targets) => {
        connect(meter);
        return connect(...targets);
      };
      return node;
    }
  };
  window.soundNow = () => {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!context || !meter) return { state: 'none', peak: 0 };
    const samples = new Float32Array(meter.fftSize);
    meter.getFloatTimeDomainData(samples);
    return { state: context.state, peak: samples.reduce((most, s) => Math.max(most, Math.abs(s)), 0) };
  };
}

/// A profile of a phone held sideways, 3 device pixels a CSS pixel, touched with a finger.
export function phoneProfile(engine, server, options = {}) {
  return engine.newProfile(server, { viewport: PHONE, scale: PHONE_SCALE, touch: true, ...options });
}

/// The phone's checks; each is [name, async function, features it needs], a failing one throws.
export function playChecks({ engine, server, positions, starPoints, out }) {
  const screens = new Screens(positions);
  let phone;
  let game;
  return [
    ['phone: title to round 1 and its win by real input, the sound starting at the first', async () => {
      phone = await phoneProfile(engine, server, { initScripts: [[listenToTheSound], [tabControls]] });
      game = new GamePage(await phone.newTab());
      await game.open('', 'MainScene');
      await game.waitFor((e) => e.type === 'music', 'the title music');
      await game.gameSeconds(0.5);
      const before = await game.tab.run(() => window.soundNow());
      if (before.state !== 'suspended') throw new Error(`before any touch the audio is ${before.state}`);
      await game.press(screens, 'title', 'menuPlay');
      await game.waitScene('Welcom');
      try {
        await game.tab.until(() => {
          const sound = window.soundNow();
          return sound.state === 'running' && sound.peak > 0.01;
        }, null, { timeout: 10000 });
      } catch {
        throw new Error(`after the first touch: ${JSON.stringify(await game.tab.run(() => window.soundNow()))}`);
      }
      await game.throughTheIntroPages(screens);
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      await game.press(screens, 'round1', 'm_key');
      await game.waitText('Level Completed!');
      await game.waitFor((e) => e.type === 'store' && e.key === 'roundpass1' && e.value, 'the win stored');
      game.expectNoErrors();
      return engine.lacks('touch') ? 'with the mouse: ' + engine.lacks('touch') : 'by touch';
    }],
    ['phone: a reload keeps the win', async () => {
      await game.reload('MainScene');
      const saved = await game.savedProgress();
      if (!/^roundpass1=bool:true$/m.test(saved)) throw new Error(`saved after the reload:\n${saved}`);
      // The level select shows round 2 open: its button answers a tap.
      await game.gameSeconds(0.5);
      await game.press(screens, 'title', 'menuSelect');
      await game.waitScene('SelectScene');
    }],
    ['phone: the canvas is sharp at the pixel ratio and turns with the phone; upright, a drawn ' +
     'hint asks to turn it; two fingers are two touches', async () => {
      const turned = new GamePage(await phone.newTab());
      await turned.open('save-dir=/save/turned', 'MainScene');
      await turned.gameSeconds(0.3);
      await turned.expectSharpCanvas(PHONE, PHONE_SCALE);
      // Letterboxed like the window: black bars beside the 3:2 picture.
      const bar = (PHONE.width - (960 * PHONE.height) / 640) / 2;
      const landscape = await turned.tab.screenshot(path.join(out, 'phone-title.png'));
      const left = await turned.meanColour(landscape, { x: 0, y: 0, width: bar - 2, height: PHONE.height });
      const middle = await turned.meanColour(landscape, { x: bar + 2, y: 0, width: PHONE.width - 2 * bar - 4, height: PHONE.height });
      if (Math.max(...left) > 8 || Math.max(...middle) < 60) {
        throw new Error(`the bar beside the picture is ${left}, the picture ${middle}`);
      }
      if (await turned.tab.isShown('#turn')) throw new Error('the hint shows on a phone held sideways');
      await turned.tab.resize(PHONE_UPRIGHT);
      await turned.expectSharpCanvas(PHONE_UPRIGHT, PHONE_SCALE);
      await turned.tab.untilShown('#turn', true);
      await turned.tab.screenshot(path.join(out, 'phone-upright.png'));
      await turned.tab.resize(PHONE);
      await turned.expectSharpCanvas(PHONE, PHONE_SCALE);
      await turned.tab.untilShown('#turn', false);
      // Two fingers down at once reach the game as two touches (the title takes every touch).
      turned.mark();
      await turned.fingers([{ x: 100, y: 60 }, { x: 860, y: 60 }]);
      await turned.waitFor((e) => e.type === 'touch' && e.phase === 'end', 'the fingers lifted');
      await turned.gameSeconds(0.2);
      const fingers = new Set(turned.events.filter((e) => e.type === 'touch' && e.phase === 'begin')
        .map((e) => e.finger));
      if (fingers.size !== 2) throw new Error(`two fingers down, the game saw ${fingers.size}`);
      // Turned back, a touch lands where the picture shows the button.
      await turned.gameSeconds(0.2);
      await turned.press(screens, 'title', 'menuSelect');
      await turned.waitScene('SelectScene');
      // Upright the screen wanted the plain pictures; this page has the double set only.
      turned.expectNoErrors();
      await turned.tab.close();
    }, ['scale', 'touch', 'multiTouch']],
    ['phone: the hidden tab is the game in the background: its progress flushed at once, its ' +
     'clock still until the tab shows again', async () => {
      const away = new GamePage(await phone.newTab());
      // A fresh install: the title's first-run grant waits for the next flush.
      await away.open('save-dir=/save/away', 'MainScene');
      await away.gameSeconds(0.3);
      away.mark();
      await away.setHidden(true);
      await away.waitFlush();
      const kept = await away.keptCopy('/save/away/store.txt');
      if (!/^titpkey=int:3$/m.test(kept)) throw new Error(`kept when the tab hid:\n${kept}`);
      await away.setHidden(false);
      // Round 1's result panel comes a second after the win: hidden at the win, it waits.
      await away.open('start=Round1&save-dir=/save/away', 'Round1');
      await away.gameSeconds(0.7);
      await away.hideAtLine('"key":"roundpass1"');
      await away.press(screens, 'round1', 'm_key');
      await away.waitFor((e) => e.type === 'store' && e.key === 'roundpass1', 'the win');
      await away.tab.until(() => document.hidden);
      await away.gameSeconds(2); // turns of the page's loop; the game's clock stands
      if (away.events.some((e) => e.type === 'label' && e.text === 'Level Completed!')) {
        throw new Error('the result panel came while the tab was hidden');
      }
      await away.setHidden(false);
      await away.waitText('Level Completed!');
      await away.tab.close();
    }],
    ["phone: round 14's star drawn with a finger", async () => {
      const star = new GamePage(await phone.newTab());
      await star.open('start=Round14', 'Round14');
      await star.gameSeconds(0.7);
      await star.drag(starPoints);
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'start',
                         'the star recognised (timeline "change")');
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'complete',
                         'the star turned gold');
      await star.press(screens, 'round14', 'm_touchNode');
      await star.waitText('Level Completed!');
      await star.tab.close();
    }],
    ["phone: with no bulb the tip button shows the game's own box, never a browser alert", async () => {
      const tip = new GamePage(await phone.newTab());
      await tip.open('start=Round1&save-dir=/save/tip', 'Round1');
      await tip.gameSeconds(0.7);
      await tip.press(screens, 'round1', 'menuTitp');
      await tip.waitFor((e) => e.type === 'messagebox', 'the no-bulb message');
      await tip.waitText('Sorry, you have no enough light');
      await tip.gameSeconds(0.3);
      tip.mark();
      await tip.press(screens, 'round1-nobulb', 'menuOk');
      await tip.waitFor((e) => e.type === 'sound' && e.path === 'wav/menuSelect.mp3', 'the OK click');
      if (tip.dialogs.length > 0) throw new Error(`the browser showed: ${tip.dialogs.join('; ')}`);
      await tip.tab.close();
    }],
    ['phone: reloaded with the network cut after one visit, the game still reaches the title', async () => {
      await game.tab.until(() => window.offlineCopyKept, null, { timeout: 30000 });
      server.cut('/');
      await game.reload('MainScene');
      await game.tab.until(() => Module.frameTimes.length > 10);
      await phone.close();
    }],
  ];
}

/// The page as an app: installable to the home screen, held sideways, with its icons.
export function installChecks({ engine, server }) {
  return [
    ['phone: the page can be added to the home screen, landscape, with its icons', async () => {
      const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-profile-'));
      const profile = await engine.newPersistentProfile(server, folder, { viewport: PHONE });
      try {
        const tab = await profile.newTab();
        await tab.open(`${profile.base}/index.html`);
        await tab.until(() => window.offlineCopyKept, null, { timeout: 60000 });
        const cdp = await profile.context.newCDPSession(tab.page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        if (installabilityErrors.length > 0) {
          throw new Error(`Chromium would not install it: ${JSON.stringify(installabilityErrors)}`);
        }
        const { errors, data } = await cdp.send('Page.getAppManifest');
        if (errors.length > 0) throw new Error(`the manifest: ${JSON.stringify(errors)}`);
        const manifest = JSON.parse(data);
        const sizes = manifest.icons.map((icon) => icon.sizes).sort();
        if (manifest.orientation !== 'landscape' || sizes.join() !== '192x192,512x512') {
          throw new Error(`the manifest asks for ${manifest.orientation} with icons ${sizes}`);
        }
      } finally {
        await profile.close();
        rmSync(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      }
    }, ['devtools', 'persistentProfile']],
  ];
}

/// A slow first visit: the loading screen's bar fills as the files arrive.
export function loadingChecks({ engine, server, out }) {
  return [
    ['phone: a loading screen with a progress bar while the files download', async () => {
      const phone = await phoneProfile(engine, server);
      const tab = await phone.newTab();
      server.pace(1e6);
      try {
        await tab.open(`${phone.base}/index.html`);
        await tab.until(() => parseFloat(document.getElementById('progress').style.width) > 20, null,
                        { polling: 20, timeout: 30000 });
        const text = await tab.text('#loading-text');
        await tab.screenshot(path.join(out, 'loading.png'));
        const share = await tab.run(() => parseFloat(document.getElementById('progress').style.width) || 0);
        if (!/^Loading… \d+\.\d of \d+\.\d MB$/.test(text) || share >= 100) {
          throw new Error(`the loading screen says "${text}" at ${share}%`);
        }
        await tab.until(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
        if (await tab.isShown('#loading')) throw new Error('the loading screen stays over the title');
      } finally {
        server.pace(0);
        await phone.close();
      }
    }],
  ];
}

/// The processes of a browser started on `profile`: the one this script launched, by its id.
function browserProcess(profile) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const command = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (parent === process.pid && command.includes(profile)) return Number(entry);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error(`no browser on the profile ${profile}`);
}

export function desktopChecks({ engine, server, positions, out }) {
  const screens = new Screens(positions);
  return [
    ['desktop: the mouse plays; Escape and Backspace go back; on the title the history\'s back ' +
     'ends the game on a page that says so', async () => {
      const desktop = await engine.newProfile(server, { viewport: DESKTOP });
      const game = new GamePage(await desktop.newTab());
      await game.open('', 'MainScene');
      await game.gameSeconds(1);
      await game.tab.screenshot(path.join(out, 'desktop-title.png'));
      await game.throughTheIntro(screens);
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      await game.tab.screenshot(path.join(out, 'desktop-round1.png'));
      game.mark();
      await game.tab.key('Escape');
      await game.waitFor((e) => e.type === 'key' && e.key === 'back', 'the back key');
      await game.waitScene('MainScene');
      await game.gameSeconds(0.3);
      await game.click(screens, 'title', 'menuSelect');
      await game.waitScene('SelectScene');
      await game.gameSeconds(0.7);
      game.mark();
      await game.tab.key('Backspace');
      await game.waitScene('MainScene');
      await game.gameSeconds(0.7);
      // The page's history back is the back key too; on the title it ends the game, and the
      // page says so rather than going blank.
      await game.tab.back();
      await game.tab.untilShown('#ended', true);
      await desktop.close();
    }],
    ['desktop: a flush the game has reported survives a crash of the browser, and progress not ' +
     'flushed yet a restart', async () => {
      const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-profile-'));
      const open = async (query, scene) => {
        const profile = await engine.newPersistentProfile(server, folder, { viewport: DESKTOP });
        const game = new GamePage(await profile.newTab());
        await game.open(query, scene);
        return { profile, game };
      };
      try {
        // Round 1 won: its flush reported, the browser killed at once.
        let { profile, game } = await open('start=Round1', 'Round1');
        await game.gameSeconds(0.7);
        await game.click(screens, 'round1', 'm_key');
        await game.waitFlushOf('roundpass1');
        process.kill(browserProcess(folder), 'SIGKILL');
        await profile.close().catch(() => {});
        // The title's first-run grant waits for a flush; the browser is closed as a player does.
        ({ profile, game } = await open('', 'MainScene'));
        let saved = await game.savedProgress();
        if (!/^roundpass1=bool:true$/m.test(saved)) throw new Error(`saved after the crash:\n${saved}`);
        await game.gameSeconds(0.3);
        await profile.close();
        ({ profile, game } = await open('', 'MainScene'));
        saved = await game.savedProgress();
        if (!/^titpkey=int:3$/m.test(saved) || !/^roundpass1=bool:true$/m.test(saved)) {
          throw new Error(`saved after the restart:\n${saved}`);
        }
        await profile.close();
      } finally {
        // The killed browser's helpers may still be writing to the profile for a moment.
        rmSync(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      }
    }, ['persistentProfile']],
  ];
}

/// An init script: the game's first `times` starts in this tab stop with the trap WebKit now and
/// then raises falsely at the start.
function falseTrapsAtStart(times) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value === module) return; // the game's code takes the page's Module again
      module = value;
      const count = Number(sessionStorage.getItem('test:false-traps') || 0);
      if (count >= times || !value || !value.preRun) return;
      sessionStorage.setItem('test:false-traps', String(count + 1));
      value.preRun.push(() => { throw new WebAssembly.RuntimeError('Out of bounds memory access'); });
    },
  });
}

/// What the page says when it cannot start: the file or the feature that failed. The server's
/// title files go missing here: it is the last check on its server.
export function failureChecks({ engine, server, out }) {
  const expectError = async (on, needles, picture) => {
    const profile = await on.newProfile(server, { viewport: PHONE });
    const tab = await profile.newTab();
    await tab.open(`${profile.base}/index.html`);
    await tab.untilShown('#error', true, 30000);
    const text = await tab.text('#error-text');
    await tab.screenshot(path.join(out, picture));
    await profile.close();
    if (!needles.every((needle) => text.includes(needle))) throw new Error(`the error screen says "${text}"`);
  };
  return [
    ['a start stopped by a false out-of-bounds trap is made once more; a second one is shown', async () => {
      const once = await engine.newProfile(server, { viewport: PHONE, initScripts: [[falseTrapsAtStart, 1]] });
      const game = new GamePage(await once.newTab());
      const said = [];
      game.tab.onLine((line) => said.push(line));
      await game.open('', 'MainScene');
      const second = () => said.some((line) => line.startsWith('twenty-tricks: started a second time'));
      for (let waited = 0; !second() && waited < 5000; waited += 100) await sleep(100);
      await once.close();
      if (!second()) throw new Error(`the page did not say it started again: ${said.slice(-5).join(' | ')}`);
      const twice = await engine.newProfile(server, { viewport: PHONE, initScripts: [[falseTrapsAtStart, 2]] });
      const tab = await twice.newTab();
      await tab.open(`${twice.base}/index.html`);
      await tab.untilShown('#error', true, 60000);
      const text = await tab.text('#error-text');
      await twice.close();
      if (!text.includes('Out of bounds memory access')) throw new Error(`the error screen says "${text}"`);
    }],
    ['the page says what failed: no WebGL, a file missing', async () => {
      const withoutWebgl = await startEngine(engine.name, { webgl: false });
      try {
        await expectError(withoutWebgl, ['WebGL'], 'error-no-webgl.png');
      } finally {
        await withoutWebgl.close();
      }
      server.hide(/\/files\/MainScene-files\./);
      await expectError(engine, ['MainScene-files', '404'], 'error-missing-file.png');
    }],
  ];
}

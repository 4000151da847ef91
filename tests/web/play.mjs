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
import { launch, launchOnProfile } from './browser.mjs';
import { Screens, toPage } from './positions.mjs';

export const PHONE = { width: 844, height: 390 };
export const PHONE_UPRIGHT = { width: 390, height: 844 };
export const DESKTOP = { width: 1280, height: 800 };
const PHONE_SCALE = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// A page of the game whose event log is followed. A browser dialog on it is a failure: the
/// game's messages are its own drawn boxes.
export class GamePage {
  constructor(page, viewport) {
    this.page = page;
    this.viewport = viewport;
    this.events = [];
    this.waiters = [];
    this.dialogs = [];
    page.on('dialog', (dialog) => {
      this.dialogs.push(dialog.message());
      dialog.dismiss().catch(() => {});
    });
    page.on('console', (message) => {
      const text = message.text();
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

  /// Opens the page with `query` and waits for its first scene.
  async open(origin, query, scene) {
    this.events = [];
    await this.page.goto(`${origin}/index.html?events=console${query ? '&' + query : ''}`);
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
    const now = await this.page.evaluate(() => Module.framesDrawn);
    await this.page.waitForFunction((until) => Module.framesDrawn >= until,
                                    Math.ceil(now + seconds * 60), { timeout: 60000 });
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

  async touchTap(screens, screen, name) {
    const { x, y } = this.at(screens, screen, name);
    await this.page.touchscreen.tap(x, y);
  }

  async touchTapAt(designPoint) {
    const { x, y } = toPage(this.viewport, designPoint);
    await this.page.touchscreen.tap(x, y);
  }

  /// From the title through both intro pages to the second page's continue, each pressed with
  /// `press` ('touchTap' or 'click'); what that continue opens is the caller's to wait for.
  async throughTheIntro(screens, press) {
    await this.gameSeconds(0.5);
    await this[press](screens, 'title', 'menuPlay');
    await this.waitScene('Welcom');
    await this.gameSeconds(0.2);
    await this[press](screens, 'welcom', 'menuContinue');
    await this.waitScene('Welcom2');
    await this.gameSeconds(0.2);
    await this[press](screens, 'welcom2', 'menuContinue');
  }

  async click(screens, screen, name) {
    const { x, y } = this.at(screens, screen, name);
    await this.page.mouse.click(x, y);
  }

  /// One finger drawn through design points, a move per display frame, by the DevTools
  /// protocol's touch events (what a phone's touch screen sends).
  async touchDrag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const at = (point) => [{ ...toPage(this.viewport, point), id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
    for (const point of points.slice(1)) {
      await sleep(16);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(point) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  /// Several fingers down at once at design points, then all lifted.
  async touchFingers(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touchPoints = points.map((point, id) => ({ ...toPage(this.viewport, point), id }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  savedProgress(saveDir = '/save') {
    return this.page.evaluate((file) => new TextDecoder().decode(Module.FS.readFile(file)),
                              saveDir + '/store.txt');
  }

  /// What the browser keeps of a saved file, both copies (page/page.js, keepFile).
  keptCopy(file) {
    return this.page.evaluate((file) => {
      const kept = localStorage.getItem('twenty-tricks:' + file);
      return kept ? JSON.parse(kept).text : '';
    }, file);
  }

  /// Makes the tab hidden or shown as the browser tells the page when the player switches
  /// away and back (the context's tabControls).
  setHidden(hidden) {
    return this.page.evaluate((hidden) => window.setTabHidden(hidden), hidden);
  }

  /// Hides the tab right after the game writes a console line holding `text`, before its next
  /// frame.
  hideAtLine(text) {
    return this.page.evaluate((text) => {
      const print = console.log;
      console.log = (line, ...more) => {
        print(line, ...more);
        if (String(line).includes(text)) setTimeout(() => window.setTabHidden(true), 0);
      };
    }, text);
  }

  /// The canvas's drawing buffer and its size on the page.
  canvasSize() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height };
    });
  }

  /// Waits until the canvas fills `viewport` sharply: its buffer is the CSS size times `scale`.
  async expectSharpCanvas(viewport, scale) {
    const want = { width: viewport.width * scale, height: viewport.height * scale };
    try {
      await this.page.waitForFunction((want) => {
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
    return this.page.evaluate(([base64, rect, scale]) => new Promise((resolve, reject) => {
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

export function phoneContext(browser, options = {}) {
  return browser.newContext({ viewport: PHONE, deviceScaleFactor: PHONE_SCALE, isMobile: true, hasTouch: true,
                              ...options });
}

/// The phone's checks; each is [name, async function], a failing one throws.
export function playChecks({ browser, server, positions, starPoints, out }) {
  const screens = new Screens(positions);
  let phone;
  let game;
  return [
    ['phone: title to round 1 and its win by touch taps, the sound starting at the first', async () => {
      phone = await phoneContext(browser);
      await phone.addInitScript(listenToTheSound);
      await phone.addInitScript(tabControls);
      game = new GamePage(await phone.newPage(), PHONE);
      await game.open(server.origin, '', 'MainScene');
      await game.waitFor((e) => e.type === 'music', 'the title music');
      await game.gameSeconds(0.5);
      const before = await game.page.evaluate(() => window.soundNow());
      if (before.state !== 'suspended') throw new Error(`before any touch the audio is ${before.state}`);
      await game.touchTap(screens, 'title', 'menuPlay');
      await game.waitScene('Welcom');
      try {
        await game.page.waitForFunction(() => {
          const sound = window.soundNow();
          return sound.state === 'running' && sound.peak > 0.01;
        }, null, { polling: 50, timeout: 10000 });
      } catch {
        throw new Error(`after the first touch: ${JSON.stringify(await game.page.evaluate(() => window.soundNow()))}`);
      }
      await game.gameSeconds(0.2);
      await game.touchTap(screens, 'welcom', 'menuContinue');
      await game.waitScene('Welcom2');
      await game.gameSeconds(0.2);
      await game.touchTap(screens, 'welcom2', 'menuContinue');
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      await game.touchTap(screens, 'round1', 'm_key');
      await game.waitText('Level Completed!');
      await game.waitFor((e) => e.type === 'store' && e.key === 'roundpass1' && e.value,
                         'the win stored');
      game.expectNoErrors();
    }],
    ['phone: a reload keeps the win', async () => {
      game.mark();
      await game.page.reload();
      await game.waitScene('MainScene');
      const saved = await game.savedProgress();
      if (!/^roundpass1=bool:true$/m.test(saved)) throw new Error(`saved after the reload:\n${saved}`);
      // The level select shows round 2 open: its button answers a tap.
      await game.gameSeconds(0.5);
      await game.touchTap(screens, 'title', 'menuSelect');
      await game.waitScene('SelectScene');
    }],
    ['phone: the canvas is sharp at the pixel ratio and turns with the phone; upright, a drawn ' +
     'hint asks to turn it; two fingers are two touches', async () => {
      const turned = new GamePage(await phone.newPage(), PHONE);
      await turned.open(server.origin, 'save-dir=/save/turned', 'MainScene');
      await turned.gameSeconds(0.3);
      await turned.expectSharpCanvas(PHONE, PHONE_SCALE);
      // Letterboxed like the window: black bars beside the 3:2 picture.
      const bar = (PHONE.width - (960 * PHONE.height) / 640) / 2;
      const landscape = await turned.page.screenshot({ path: path.join(out, 'phone-title.png') });
      const left = await turned.meanColour(landscape, { x: 0, y: 0, width: bar - 2, height: PHONE.height });
      const middle = await turned.meanColour(landscape, { x: bar + 2, y: 0, width: PHONE.width - 2 * bar - 4, height: PHONE.height });
      if (Math.max(...left) > 8 || Math.max(...middle) < 60) {
        throw new Error(`the bar beside the picture is ${left}, the picture ${middle}`);
      }
      if (await turned.page.isVisible('#turn')) throw new Error('the hint shows on a phone held sideways');
      await turned.page.setViewportSize(PHONE_UPRIGHT);
      await turned.expectSharpCanvas(PHONE_UPRIGHT, PHONE_SCALE);
      await turned.page.waitForSelector('#turn', { state: 'visible', timeout: 5000 });
      await turned.page.screenshot({ path: path.join(out, 'phone-upright.png') });
      await turned.page.setViewportSize(PHONE);
      await turned.expectSharpCanvas(PHONE, PHONE_SCALE);
      await turned.page.waitForSelector('#turn', { state: 'hidden', timeout: 5000 });
      // Two fingers down at once reach the game as two touches (the title takes every touch).
      turned.mark();
      await turned.touchFingers([{ x: 100, y: 60 }, { x: 860, y: 60 }]);
      await turned.waitFor((e) => e.type === 'touch' && e.phase === 'end', 'the fingers lifted');
      await turned.gameSeconds(0.2);
      const fingers = new Set(turned.events.filter((e) => e.type === 'touch' && e.phase === 'begin')
        .map((e) => e.finger));
      if (fingers.size !== 2) throw new Error(`two fingers down, the game saw ${fingers.size}`);
      // Turned back, a touch lands where the picture shows the button.
      await turned.gameSeconds(0.2);
      await turned.touchTap(screens, 'title', 'menuSelect');
      await turned.waitScene('SelectScene');
      // Upright the screen wanted the plain pictures; this page has the double set only.
      turned.expectNoErrors();
      await turned.page.close();
    }],
    ['phone: the hidden tab is the game in the background: its progress flushed at once, its ' +
     'clock still until the tab shows again', async () => {
      const away = new GamePage(await phone.newPage(), PHONE);
      // A fresh install: the title's first-run grant waits for the next flush.
      await away.open(server.origin, 'save-dir=/save/away', 'MainScene');
      await away.gameSeconds(0.3);
      away.mark();
      await away.setHidden(true);
      await away.waitFlush();
      const kept = await away.keptCopy('/save/away/store.txt');
      if (!/^titpkey=int:3$/m.test(kept)) throw new Error(`kept when the tab hid:\n${kept}`);
      await away.setHidden(false);
      // Round 1's result panel comes a second after the win: hidden at the win, it waits.
      await away.open(server.origin, 'start=Round1&save-dir=/save/away', 'Round1');
      await away.gameSeconds(0.7);
      await away.hideAtLine('"key":"roundpass1"');
      await away.touchTap(screens, 'round1', 'm_key');
      await away.waitFor((e) => e.type === 'store' && e.key === 'roundpass1', 'the win');
      await away.page.waitForFunction(() => document.hidden);
      await away.gameSeconds(2); // turns of the page's loop; the game's clock stands
      if (away.events.some((e) => e.type === 'label' && e.text === 'Level Completed!')) {
        throw new Error('the result panel came while the tab was hidden');
      }
      await away.setHidden(false);
      await away.waitText('Level Completed!');
      await away.page.close();
    }],
    ["phone: round 14's star drawn with a finger", async () => {
      const star = new GamePage(await phone.newPage(), PHONE);
      await star.open(server.origin, 'start=Round14', 'Round14');
      await star.gameSeconds(0.7);
      await star.touchDrag(starPoints);
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'start',
                         'the star recognised (timeline "change")');
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'complete',
                         'the star turned gold');
      await star.touchTap(screens, 'round14', 'm_touchNode');
      await star.waitText('Level Completed!');
      await star.page.close();
    }],
    ["phone: with no bulb the tip button shows the game's own box, never a browser alert", async () => {
      const tip = new GamePage(await phone.newPage(), PHONE);
      await tip.open(server.origin, 'start=Round1&save-dir=/save/tip', 'Round1');
      await tip.gameSeconds(0.7);
      await tip.touchTap(screens, 'round1', 'menuTitp');
      await tip.waitFor((e) => e.type === 'messagebox', 'the no-bulb message');
      await tip.waitText('Sorry, you have no enough light');
      await tip.gameSeconds(0.3);
      tip.mark();
      await tip.touchTap(screens, 'round1-nobulb', 'menuOk');
      await tip.waitFor((e) => e.type === 'sound' && e.path === 'wav/menuSelect.mp3', 'the OK click');
      if (tip.dialogs.length > 0) throw new Error(`the browser showed: ${tip.dialogs.join('; ')}`);
      await tip.page.close();
    }],
    ['phone: reloaded with the network cut, the game still reaches the title', async () => {
      await game.page.waitForFunction(() => window.offlineCopyKept, null, { timeout: 30000 });
      await server.close();
      await phone.setOffline(true);
      game.mark();
      await game.page.reload();
      await game.waitScene('MainScene');
      await game.page.waitForFunction(() => Module.frameTimes.length > 10);
      await phone.close();
    }],
  ];
}

/// The page as an app: installable to the home screen, held sideways, with its icons.
export function installChecks({ server }) {
  return [
    ['phone: the page can be added to the home screen, landscape, with its icons', async () => {
      const profile = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-profile-'));
      const context = await launchOnProfile(profile, {
        viewport: PHONE, deviceScaleFactor: PHONE_SCALE, isMobile: true, hasTouch: true });
      try {
        const page = context.pages()[0] || (await context.newPage());
        await page.goto(`${server.origin}/index.html`);
        await page.waitForFunction(() => window.offlineCopyKept, null, { timeout: 60000 });
        const cdp = await context.newCDPSession(page);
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
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }],
  ];
}

/// A slow first visit: the loading screen's bar fills as the files arrive.
export function loadingChecks({ browser, server, out }) {
  return [
    ['phone: a loading screen with a progress bar while the files download', async () => {
      const context = await phoneContext(browser);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
      await page.goto(`${server.origin}/index.html`);
      const share = () => page.evaluate(() => parseFloat(document.getElementById('progress').style.width) || 0);
      await page.waitForFunction(() => parseFloat(document.getElementById('progress').style.width) > 20,
                                 null, { polling: 20, timeout: 30000 });
      const text = await page.textContent('#loading-text');
      await page.screenshot({ path: path.join(out, 'loading.png') });
      const first = await share();
      if (!/^Loading… \d+\.\d of \d+\.\d MB$/.test(text) || first >= 100) {
        throw new Error(`the loading screen says "${text}" at ${first}%`);
      }
      await page.waitForFunction(() => window.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
      if (await page.isVisible('#loading')) throw new Error('the loading screen stays over the title');
      await context.close();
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

export function desktopChecks({ browser, server, positions }) {
  const screens = new Screens(positions);
  return [
    ['desktop: the mouse plays; Escape and Backspace go back; on the title the history\'s back ' +
     'ends the game on a page that says so', async () => {
      const context = await browser.newContext({ viewport: DESKTOP });
      const game = new GamePage(await context.newPage(), DESKTOP);
      await game.open(server.origin, '', 'MainScene');
      await game.throughTheIntro(screens, 'click');
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      game.mark();
      await game.page.keyboard.press('Escape');
      await game.waitFor((e) => e.type === 'key' && e.key === 'back', 'the back key');
      await game.waitScene('MainScene');
      await game.gameSeconds(0.3);
      await game.click(screens, 'title', 'menuSelect');
      await game.waitScene('SelectScene');
      await game.gameSeconds(0.7);
      game.mark();
      await game.page.keyboard.press('Backspace');
      await game.waitScene('MainScene');
      await game.gameSeconds(0.7);
      // The page's history back is the back key too; on the title it ends the game, and the
      // page says so rather than going blank.
      await game.page.goBack();
      await game.page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
      await context.close();
    }],
    ['desktop: a flush the game has reported survives a crash of the browser, and progress not ' +
     'flushed yet a restart', async () => {
      const profile = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-profile-'));
      const open = async (query, scene) => {
        const context = await launchOnProfile(profile, { viewport: DESKTOP });
        const game = new GamePage(context.pages()[0] || (await context.newPage()), DESKTOP);
        await game.open(server.origin, query, scene);
        return { context, game };
      };
      try {
        // Round 1 won: its flush reported, the browser killed at once.
        let { context, game } = await open('start=Round1', 'Round1');
        await game.gameSeconds(0.7);
        await game.click(screens, 'round1', 'm_key');
        await game.waitFlushOf('roundpass1');
        process.kill(browserProcess(profile), 'SIGKILL');
        await context.close().catch(() => {});
        // The title's first-run grant waits for a flush; the browser is closed as a player does.
        ({ context, game } = await open('', 'MainScene'));
        let saved = await game.savedProgress();
        if (!/^roundpass1=bool:true$/m.test(saved)) throw new Error(`saved after the crash:\n${saved}`);
        await game.gameSeconds(0.3);
        await context.close();
        ({ context, game } = await open('', 'MainScene'));
        saved = await game.savedProgress();
        if (!/^titpkey=int:3$/m.test(saved) || !/^roundpass1=bool:true$/m.test(saved)) {
          throw new Error(`saved after the restart:\n${saved}`);
        }
        await context.close();
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    }],
  ];
}

/// What the page says when it cannot start: the file or the feature that failed.
export function failureChecks({ browser, server, out }) {
  const expectError = async (page, needles, picture) => {
    await page.goto(`${server.origin}/index.html`);
    await page.waitForSelector('#error:not([hidden])', { timeout: 30000 });
    const text = await page.textContent('#error-text');
    if (!needles.every((needle) => text.includes(needle))) throw new Error(`the error screen says "${text}"`);
    await page.screenshot({ path: path.join(out, picture) });
  };
  return [
    ['the page says what failed: a file missing, no WebGL', async () => {
      const page = await browser.newPage({ viewport: PHONE });
      await page.route('**/files/MainScene-files.*', (route) => route.fulfill({ status: 404, body: '' }));
      await expectError(page, ['MainScene-files', '404'], 'error-missing-file.png');
      await page.close();
      const withoutWebgl = await launch(['--disable-webgl', '--disable-3d-apis']);
      await expectError(await withoutWebgl.newPage({ viewport: PHONE }), ['WebGL'], 'error-no-webgl.png');
      await withoutWebgl.close();
    }],
  ];
}

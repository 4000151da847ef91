// The three browser engines a phone has, behind one small interface the tests are written on:
// Debian's Chromium (playwright-core, headless), Firefox ESR (puppeteer-core over WebDriver BiDi)
// and WebKitGTK's MiniBrowser (selenium-webdriver through WebKitWebDriver). The last two draw
// WebGL only with a display: they get an Xvfb of their own.
//
//   const engine = await startEngine('firefox');
//   const profile = await engine.newProfile(server, { viewport, scale: 3, touch: true });
//   const tab = await profile.newTab();
//   await tab.open(`${profile.base}/index.html`);
//
// A profile is a browser's storage (a context, a user context, a session); its pages live under a
// folder of the tests' server of their own, whose index.html runs the profile's init scripts
// first (server.mjs). Positions are the page's CSS pixels. What an engine cannot do is named by
// `engine.lacks(feature)`: a sentence, or null.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, Key } from 'selenium-webdriver';
import { Button, Origin } from 'selenium-webdriver/lib/input.js';

export const ENGINE_NAMES = ['chromium', 'firefox', 'webkit'];

const CHROMIUM = process.env.TT_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGUMENTS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                            '--disable-background-networking', '--no-first-run'];
const FIREFOX = process.env.TT_FIREFOX || '/usr/bin/firefox-esr';
// Touch events, and no sound before a gesture.
const FIREFOX_PREFERENCES = { 'dom.w3c_touch_events.enabled': 1, 'media.autoplay.default': 1 };
// A phone's: the pointer is coarse, and Web Audio waits for a gesture too (Firefox for Android).
const FIREFOX_PHONE_PREFERENCES = { 'ui.primaryPointerCapabilities': 1, 'media.autoplay.block-webaudio': true };
const MINIBROWSER = process.env.TT_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// An iPhone's rule: no sound, Web Audio included, before a gesture.
const MINIBROWSER_ARGUMENTS = ['--automation', '--media-playback-requires-user-gesture=true'];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What each engine's driver cannot do, in the words a skipped test says.
const LACKS = {
  chromium: {},
  firefox: {
    devtools: 'Firefox has no DevTools protocol (network and CPU emulation, installability)',
  },
  webkit: {
    devtools: 'WebKitGTK has no DevTools protocol (network and CPU emulation, installability)',
    persistentProfile: 'WebKitWebDriver starts a fresh profile each session',
    touch: "WebKitWebDriver's pointer actions reach a page as the mouse, not touch",
    multiTouch: 'WebKitWebDriver has no multi-touch',
    scale: 'WebKitGTK under Xvfb draws one device pixel a CSS pixel',
    console: 'WebDriver classic hears no console, and a page from another host has no init script to keep it',
    narrowWindow: "MiniBrowser's toolbar keeps the page of its window wider than 440 px",
  },
};

// A free TCP port of 127.0.0.1.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A sound server of our own with a silent output, for the engines whose audio needs one (a
// machine without sound hardware has no device: Firefox's audio never starts then). Resolves to
// the environment its clients need.
let soundServer = null;
async function sound() {
  if (soundServer) return soundServer.environment;
  const folder = mkdtempSync(path.join(tmpdir(), 'twenty-tricks-sound-'));
  const socket = path.join(folder, 'native');
  const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--disallow-exit',
                                     '--load=module-null-sink sink_name=silent',
                                     `--load=module-native-protocol-unix socket=${socket}`],
                      { stdio: 'ignore', env: { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder } });
  for (let waited = 0; !existsSync(socket); waited += 50) {
    if (waited > 10000 || child.exitCode !== null) throw new Error('pulseaudio did not start');
    await sleep(50);
  }
  soundServer = {
    environment: { PULSE_SERVER: `unix:${socket}` },
    stop: () => {
      child.kill();
      rmSync(folder, { recursive: true, force: true });
    },
  };
  return soundServer.environment;
}

// An X server of our own for the engines that need a display; resolves to {display, stop()}.
let xServer = null;
async function display() {
  if (xServer) return xServer;
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '4096x2160x24', '-nolisten', 'tcp'],
                      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(text.trim());
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it started`)));
  });
  xServer = { display: ':' + number, stop: () => child.kill() };
  return xServer;
}

// Where the next window goes on the X server: staggered, so that no window is wholly behind
// another (Firefox and WebKit hold the clock of a page nobody can see, as a hidden tab's).
let windowsPlaced = 0;
function nextWindowLeft() {
  return (windowsPlaced++ % 10) * 300;
}

/// Ends the X and sound servers the engines shared, if they were started (at the latest when
/// this process exits).
process.on('exit', () => stopDisplay());
for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15]]) process.once(signal, () => process.exit(128 + number));
export function stopDisplay() {
  if (xServer) xServer.stop();
  if (soundServer) soundServer.stop();
  xServer = null;
  soundServer = null;
}

// The init script every test page starts with: a browser dialog is a console line the tests
// catch (the game's messages are its own drawn boxes), and where the driver hears no console,
// the lines wait in window.consoleLines for it.
function pageHooks(keepConsoleLines) {
  for (const name of ['alert', 'confirm', 'prompt']) {
    window[name] = (message) => console.log(`browser dialog: ${name}: ${message}`);
  }
  window.addEventListener('error', (event) => console.log(`page error: ${event.message} (${event.filename}:${event.lineno})`));
  window.addEventListener('unhandledrejection', (event) => console.log(`page error: ${event.reason}`));
  if (!keepConsoleLines) return;
  window.consoleLines = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const print = console[level].bind(console);
    console[level] = (...parts) => {
      window.consoleLines.push(parts.map(String).join(' '));
      print(...parts);
    };
  }
}

/// The engine `name` started: {name, lacks(feature), newProfile(server, options), close()}.
/// `webgl: false` starts it without WebGL.
export async function startEngine(name, { webgl = true } = {}) {
  if (name === 'chromium') return startChromium(webgl);
  if (name === 'firefox') return startFirefox(webgl);
  if (name === 'webkit') return startWebkit(webgl);
  throw new Error(`no engine "${name}" (${ENGINE_NAMES.join(', ')})`);
}

class Engine {
  constructor(name) {
    this.name = name;
  }

  /// Why this engine cannot give `feature`, or null when it can.
  lacks(feature) {
    return LACKS[this.name][feature] || null;
  }

  /// A fresh profile on `server` whose pages are `viewport` CSS pixels, `scale` device pixels
  /// each, touched with a finger when `touch`; `initScripts` ([function, argument] pairs) run
  /// at the start of every page.
  async newProfile(server, { viewport, scale = 1, touch = false, initScripts = [] }) {
    return this.openProfile(this.pageFolder(server, initScripts), { viewport, scale, touch });
  }

  /// A folder of `server` for one profile's pages, which start with the page hooks and then
  /// `initScripts`.
  pageFolder(server, initScripts = []) {
    return server.profileFolder([[pageHooks, !this.hearsConsole], ...initScripts]);
  }
}

/// What every engine's tab does; the engines fill in the rest.
class Tab {
  constructor(profile) {
    this.profile = profile;
    this.viewport = profile.viewport;
    this.listeners = new Set();
  }

  /// Calls `listener` with each console line of the page.
  onLine(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  heard(line) {
    for (const listener of this.listeners) listener(line);
  }

  /// Waits until `test(argument)` in the page is true; resolves to what it gave.
  async until(test, argument, { timeout = 60000, polling = 50 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let result = null;
      try {
        result = await this.run(test, argument);
      } catch (error) {
        // the page is between two documents
        if (Date.now() > deadline) throw error;
      }
      if (result) return result;
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${String(test).slice(0, 120)}`);
      await sleep(polling);
    }
  }

  title() {
    return this.run(() => document.title);
  }

  /// Whether the element `selector` takes room on the page.
  isShown(selector) {
    return this.run((selector) => {
      const element = document.querySelector(selector);
      return Boolean(element && !element.hidden && element.getClientRects().length > 0 &&
                     getComputedStyle(element).visibility !== 'hidden');
    }, selector);
  }

  async untilShown(selector, shown = true, timeout = 10000) {
    const deadline = Date.now() + timeout;
    while ((await this.isShown(selector).catch(() => !shown)) !== shown) {
      if (Date.now() > deadline) throw new Error(`${selector} is ${shown ? 'not shown' : 'still shown'} after ${timeout} ms`);
      await sleep(50);
    }
  }

  text(selector) {
    return this.run((selector) => document.querySelector(selector).textContent, selector);
  }

  /// The element's box on the page, or null.
  box(selector) {
    return this.run((selector) => {
      const element = document.querySelector(selector);
      if (!element) return null;
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    }, selector);
  }

  /// A tap with the profile's finger, or a click where the profile has a mouse.
  press(point) {
    return this.profile.touch ? this.tap(point) : this.click(point);
  }
}

// A tab whose driver gives a page object (playwright's and puppeteer's share these names).
class PageTab extends Tab {
  constructor(page, profile) {
    super(profile);
    this.page = page;
    page.on('console', (message) => this.heard(message.text()));
  }

  open(url) {
    return this.page.goto(url);
  }

  reload() {
    return this.page.reload();
  }

  back() {
    return this.page.goBack();
  }

  run(script, argument) {
    return this.page.evaluate(script, argument);
  }

  tap({ x, y }) {
    return this.page.touchscreen.tap(x, y);
  }

  click({ x, y }) {
    return this.page.mouse.click(x, y);
  }

  key(name) {
    return this.page.keyboard.press(name);
  }

  close() {
    return this.page.close();
  }
}

// --- Chromium ----------------------------------------------------------------------------------
async function startChromium(webgl) {
  const args = [...CHROMIUM_ARGUMENTS, ...(webgl ? [] : ['--disable-webgl', '--disable-3d-apis'])];
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  const engine = new Engine('chromium');
  engine.hearsConsole = true;
  engine.browser = browser;
  engine.openProfile = async (base, { viewport, scale, touch }) => {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
    const profile = { engine, base, viewport, scale, touch, context };
    return Object.assign(profile, {
      newTab: async () => new ChromiumTab(await context.newPage(), profile),
      close: () => context.close(),
    });
  };
  /// A profile kept in `folder` over restarts of the browser, which this profile launches;
  /// close() ends that browser.
  engine.newPersistentProfile = async (server, folder, { viewport }) => {
    const context = await chromium.launchPersistentContext(folder, {
      executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGUMENTS, viewport });
    const profile = { engine, base: engine.pageFolder(server), viewport, scale: 1, touch: false,
                      context };
    return Object.assign(profile, {
      newTab: async () => new ChromiumTab(context.pages()[0] || (await context.newPage()), profile),
      close: () => context.close(),
    });
  };
  engine.close = () => browser.close();
  return engine;
}

export class ChromiumTab extends PageTab {
  async until(test, argument, { timeout = 60000, polling = 50 } = {}) {
    const handle = await this.page.waitForFunction(test, argument, { timeout, polling });
    return handle.jsonValue();
  }

  /// One finger through `points`, a move a display frame (the DevTools protocol's touch events).
  async drag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const at = (point) => [{ ...point, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
    for (const point of points.slice(1)) {
      await sleep(16);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(point) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  /// Fingers down at `points` at once, then all lifted.
  async fingers(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touchPoints = points.map((point, id) => ({ ...point, id }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  async resize(viewport) {
    this.viewport = viewport;
    await this.page.setViewportSize(viewport);
  }

  screenshot(file) {
    return this.page.screenshot({ path: file });
  }
}

// --- Firefox -----------------------------------------------------------------------------------
async function startFirefox(webgl) {
  const environment = { ...process.env, DISPLAY: (await display()).display, ...(await sound()),
                        MOZ_CRASHREPORTER_DISABLE: '1' };
  const launch = (preferences, options = {}) => puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: false, env: environment,
    extraPrefsFirefox: { ...preferences, ...(webgl ? {} : { 'webgl.disabled': true }) }, ...options,
  });
  // A phone's Firefox is a browser of its own: its pointer is a finger for the whole browser.
  const browsers = { desktop: await launch(FIREFOX_PREFERENCES), phone: null };
  const engine = new Engine('firefox');
  engine.hearsConsole = true;
  engine.openProfile = async (base, { viewport, scale, touch }) => {
    const kind = touch ? 'phone' : 'desktop';
    browsers[kind] ||= await launch({ ...FIREFOX_PREFERENCES, ...FIREFOX_PHONE_PREFERENCES });
    const context = await browsers[kind].createBrowserContext();
    const profile = { engine, base, viewport, scale, touch };
    return Object.assign(profile, {
      newTab: async () => {
        // A window each: a tab behind another is hidden, its game in the background.
        const page = await context.newPage({ type: 'window', windowBounds: { left: nextWindowLeft(), top: 0 } });
        const tab = new FirefoxTab(page, profile);
        await tab.resize(viewport);
        return tab;
      },
      close: () => context.close(),
    });
  };
  engine.newPersistentProfile = async (server, folder, { viewport }) => {
    const browser = await launch(FIREFOX_PREFERENCES, { userDataDir: folder });
    const profile = { engine, base: engine.pageFolder(server), viewport, scale: 1, touch: false };
    return Object.assign(profile, {
      newTab: async () => {
        const page = (await browser.pages())[0] || (await browser.newPage());
        const tab = new FirefoxTab(page, profile);
        await tab.resize(viewport);
        return tab;
      },
      close: () => browser.close(),
    });
  };
  engine.close = async () => {
    for (const browser of Object.values(browsers)) if (browser) await browser.close();
  };
  return engine;
}

class FirefoxTab extends PageTab {
  async until(test, argument, { timeout = 60000, polling = 50 } = {}) {
    const handle = await this.page.waitForFunction(test, { timeout, polling }, argument);
    return handle.jsonValue();
  }

  async drag(points) {
    if (!this.profile.touch) {
      await this.page.mouse.move(points[0].x, points[0].y);
      await this.page.mouse.down();
      for (const point of points.slice(1)) await this.page.mouse.move(point.x, point.y);
      await this.page.mouse.up();
      return;
    }
    const finger = await this.page.touchscreen.touchStart(points[0].x, points[0].y);
    for (const point of points.slice(1)) {
      await sleep(16);
      await finger.move(point.x, point.y);
    }
    await finger.end();
  }

  async fingers(points) {
    const down = [];
    for (const point of points) down.push(await this.page.touchscreen.touchStart(point.x, point.y));
    await sleep(100);
    for (const finger of down) await finger.end();
  }

  async resize(viewport) {
    this.viewport = viewport;
    const { scale, touch } = this.profile;
    await this.page.setViewport({ ...viewport, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  }

  async screenshot(file) {
    return Buffer.from(await this.page.screenshot({ path: file }));
  }
}

// --- WebKitGTK ---------------------------------------------------------------------------------
async function startWebkit(webgl) {
  const environment = { ...process.env, DISPLAY: (await display()).display, ...(await sound()) };
  const engine = new Engine('webkit');
  engine.hearsConsole = false;
  const profiles = new Set();
  engine.openProfile = async (base, { viewport, touch }) => {
    // A driver of its own for each session: its browser is a fresh profile.
    const port = await freePort();
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore', env: environment,
    });
    const server = `http://127.0.0.1:${port}`;
    const args = [...MINIBROWSER_ARGUMENTS, ...(webgl ? [] : ['--enable-webgl=false'])];
    let driver = null;
    for (let attempt = 0; !driver; ++attempt) {
      try {
        driver = await new Builder().usingServer(server).withCapabilities({
          browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: MINIBROWSER, args },
        }).build();
      } catch (error) {
        if (attempt > 50) throw error;
        await sleep(100);
      }
    }
    const session = new WebkitSession(driver);
    const profile = { engine, base, viewport, touch, session, spare: null };
    // A closed tab's window is left on a blank page for the next: a session ends with its last.
    const spare = [await driver.getWindowHandle()];
    const close = async () => {
      profiles.delete(profile);
      await session.stop();
      driverProcess.kill();
    };
    profiles.add(profile);
    profile.spare = spare;
    return Object.assign(profile, {
      newTab: async () => {
        const handle = spare.pop() || await session.queue(async () => {
          await driver.switchTo().newWindow('window');
          session.current = await driver.getWindowHandle();
          return session.current;
        });
        const tab = new WebkitTab(session, handle, profile);
        await tab.resize(viewport);
        return tab;
      },
      close,
    });
  };
  engine.close = async () => {
    for (const profile of [...profiles]) await profile.close();
  };
  return engine;
}

// One WebDriver session's commands, one at a time, each in the window it is meant for.
class WebkitSession {
  constructor(driver) {
    this.driver = driver;
    this.last = Promise.resolve();
    this.current = null;
    this.stopped = false;
  }

  queue(work) {
    const next = this.last.then(work);
    this.last = next.catch(() => {});
    return next;
  }

  in(handle, work) {
    return this.queue(async () => {
      if (this.current !== handle) {
        await this.driver.switchTo().window(handle);
        this.current = handle;
      }
      return work(this.driver);
    });
  }

  async stop() {
    this.stopped = true;
    await this.queue(() => this.driver.quit()).catch(() => {});
  }
}

class WebkitTab extends Tab {
  constructor(session, handle, profile) {
    super(profile);
    this.session = session;
    this.handle = handle;
    this.chrome = null; // the window's size beyond the page's
    this.left = nextWindowLeft();
    this.closed = false;
    this.listen();
  }

  // WebDriver classic hears no console: the page keeps its lines until they are fetched.
  async listen() {
    while (!this.closed && !this.session.stopped) {
      let lines = [];
      try {
        lines = await this.do((driver) => driver.executeScript(
          'const lines = window.consoleLines || []; window.consoleLines = []; return lines;'));
      } catch {
        // between two documents, or closing
      }
      for (const line of lines || []) this.heard(line);
      await sleep(50);
    }
  }

  do(work) {
    return this.session.in(this.handle, work);
  }

  open(url) {
    return this.do((driver) => driver.get(url));
  }

  reload() {
    return this.do((driver) => driver.navigate().refresh());
  }

  back() {
    return this.do((driver) => driver.navigate().back());
  }

  run(script, argument) {
    return this.do((driver) => driver.executeScript(`return (${script}).apply(null, arguments)`, argument));
  }

  actions(perform) {
    return this.do(async (driver) => {
      const actions = driver.actions({ async: true });
      perform(actions);
      await actions.perform();
    });
  }

  // WebDriver positions are whole pixels.
  static at({ x, y }) {
    return { x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT };
  }

  tap(point) {
    return this.click(point);
  }

  click(point) {
    return this.actions((a) => a.move(WebkitTab.at(point)).press().release());
  }

  key(name) {
    const key = { Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Enter: Key.ENTER }[name] || name;
    return this.actions((a) => a.keyDown(key).keyUp(key));
  }

  drag(points) {
    return this.actions((a) => {
      a.move(WebkitTab.at(points[0])).press(Button.LEFT);
      for (const point of points.slice(1)) a.move({ ...WebkitTab.at(point), duration: 16 });
      a.release(Button.LEFT);
    });
  }

  async fingers() {
    throw new Error(this.profile.engine.lacks('multiTouch'));
  }

  /// The window is sized so that the page inside it is `viewport`.
  async resize(viewport) {
    this.viewport = viewport;
    await this.do(async (driver) => {
      for (let attempt = 0; attempt < 3; ++attempt) {
        const chrome = this.chrome || { width: 0, height: 0 };
        await driver.manage().window().setRect({ x: this.left, y: 0, width: viewport.width + chrome.width,
                                                 height: viewport.height + chrome.height });
        const inner = await driver.executeScript('return [innerWidth, innerHeight]');
        const outer = await driver.manage().window().getRect();
        this.chrome = { width: outer.width - inner[0], height: outer.height - inner[1] };
        if (inner[0] === viewport.width && inner[1] === viewport.height) return;
      }
    });
  }

  async screenshot(file) {
    const png = Buffer.from(await this.do((driver) => driver.takeScreenshot()), 'base64');
    if (file) writeFileSync(file, png);
    return png;
  }

  async close() {
    this.closed = true;
    await this.do((driver) => driver.get('about:blank')).catch(() => {});
    this.profile.spare.push(this.handle);
  }
}

// Real input in the page, as a player gives it: a phone (landscape, device scale factor 3,
// touch) plays from the title to round 1's win with taps, keeps the win over a reload, draws
// round 14's star with a finger and reloads with the network cut; a desktop page is played
// with the mouse and Escape. What the game does is read from its event log on the console
// (events=console).
import { Screens, toPage } from './positions.mjs';

export const PHONE = { width: 844, height: 390 };
export const DESKTOP = { width: 1280, height: 800 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// A page of the game whose event log is followed.
class GamePage {
  constructor(page, viewport) {
    this.page = page;
    this.viewport = viewport;
    this.events = [];
    this.waiters = [];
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

  /// Opens the page with `query` and waits for its first scene; returns after `settle` ms.
  async open(origin, query, scene) {
    this.events = [];
    await this.page.goto(`${origin}/index.html?events=console${query ? '&' + query : ''}`);
    await this.waitFor((e) => e.type === 'scene' && e.class === scene, `the scene ${scene}`);
  }

  /// Waits for an event of the log that `test` accepts (one already seen counts).
  waitFor(test, what, timeout = 60000) {
    if (this.events.some(test)) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`waited ${timeout} ms for ${what}; ` +
        `last events: ${this.events.slice(-5).map((e) => JSON.stringify(e)).join(' ')}`)), timeout);
      this.waiters.push((event) => {
        if (!test(event)) return false;
        clearTimeout(timer);
        resolve();
        return true;
      });
    });
  }

  /// Waits until the game's clock has gone `seconds` on (it steps once a drawn frame, so a slow
  /// machine's page runs slower than the wall clock).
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

  savedProgress() {
    return this.page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/save/store.txt')));
  }
}

function phoneContext(browser) {
  return browser.newContext({ viewport: PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
}

/// Each check is [name, async function]; a failing one throws.
export function playChecks({ browser, server, positions, starPoints }) {
  const screens = new Screens(positions);
  let phone;
  let game;
  return [
    ['phone: title to round 1 and its win by touch taps', async () => {
      phone = await phoneContext(browser);
      game = new GamePage(await phone.newPage(), PHONE);
      await game.open(server.origin, '', 'MainScene');
      await game.gameSeconds(0.5);
      await game.touchTap(screens, 'title', 'menuPlay');
      await game.waitScene('Welcom');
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
    }],
    ['phone: a reload keeps the win', async () => {
      // Round 1 leaves its win to the next flush: the page's going away is that flush.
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
    ["phone: round 14's star drawn with a finger", async () => {
      const page = await phone.newPage();
      const star = new GamePage(page, PHONE);
      await star.open(server.origin, 'start=Round14', 'Round14');
      await star.gameSeconds(0.7);
      await star.touchDrag(starPoints);
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'start',
                         'the star recognised (timeline "change")');
      await star.waitFor((e) => e.type === 'timeline' && e.name === 'change' && e.event === 'complete',
                         'the star turned gold');
      await star.touchTap(screens, 'round14', 'm_touchNode');
      await star.waitText('Level Completed!');
      await page.close();
    }],
    ['phone: reloaded with the network cut, the game still reaches the title', async () => {
      await game.page.evaluate(() => navigator.serviceWorker.ready);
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

export function desktopChecks({ browser, server, positions }) {
  const screens = new Screens(positions);
  return [
    ['desktop: the mouse plays, Escape goes back and on the title ends the game', async () => {
      const context = await browser.newContext({ viewport: DESKTOP });
      const game = new GamePage(await context.newPage(), DESKTOP);
      await game.open(server.origin, '', 'MainScene');
      await game.gameSeconds(0.5);
      await game.click(screens, 'title', 'menuPlay');
      await game.waitScene('Welcom');
      await game.gameSeconds(0.2);
      await game.click(screens, 'welcom', 'menuContinue');
      await game.waitScene('Welcom2');
      await game.gameSeconds(0.2);
      await game.click(screens, 'welcom2', 'menuContinue');
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      game.mark();
      await game.page.keyboard.press('Escape');
      await game.waitFor((e) => e.type === 'key' && e.key === 'back', 'the back key');
      await game.waitScene('MainScene');
      await game.gameSeconds(0.3);
      // The page's history back is the back key too; on the title it ends the game, and the
      // page says so rather than going blank.
      await game.page.goBack();
      await game.page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
      await context.close();
    }],
  ];
}

// The page as a phone on a mobile network meets it: the title comes first, the rest streams. On
// the slow mobile profile the title is drawn and answers; a round whose files have not arrived
// waits behind the game's own card and then plays; after everything has arrived once, every
// scenario script plays with the page's host gone, and a window asking for the other picture
// set starts with the kept one; a page that grows fetches the double set without a reload.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { phoneOnNetwork } from './browser.mjs';
import { decoded, get, startNginx } from './nginx.mjs';
import { ChromiumTab } from './engines.mjs';
import { GamePage, PHONE, phoneProfile } from './play.mjs';
import { Screens, toPage } from './positions.mjs';
import { restartNote, runScenarios } from './scenarios.mjs';

// What a phone may download before the title (the program, the title's files in its set).
const MOST_BYTES_BEFORE_TITLE = 1.5e6;
const SMALL_WINDOW = { width: 960, height: 640 }; // the plain set
const LARGE_WINDOW = { width: 1920, height: 1280 }; // two pixels a design unit: the double set

const picturesFrom = (set) => (url) => url.includes(`-${set}.`) && url.startsWith('/files/');

// What nginx must say of a file: its type, the encoding it sends for `accept`, how long it is kept.
const HOST_CASES = [
  // [file (a pattern for hashed names), Accept-Encoding, type, encoding, cache]
  ['index.html', 'gzip, deflate, br', 'text/html', 'br', 'no-cache'],
  ['sw.js', 'gzip', 'javascript', 'gzip', 'no-cache'],
  [/^twenty-tricks\.[0-9a-f]{12}\.wasm$/, 'gzip, deflate, br', 'application/wasm', 'br', 'max-age=31536000'],
  [/^twenty-tricks\.[0-9a-f]{12}\.wasm$/, '', 'application/wasm', undefined, 'max-age=31536000'],
  [/^twenty-tricks\.[0-9a-f]{12}\.js$/, 'gzip', 'javascript', 'gzip', 'max-age=31536000'],
  ['manifest.webmanifest', 'br', 'application/manifest+json', 'br', 'no-cache'],
];

/// The checks; each is [name, async function of its own server, features it needs], a failing
/// one throws.
export function streamingChecks({ engine, positions, scenarios, out, pageFolder, nginxConf }) {
  const screens = new Screens(positions);
  return [
    ['phone on the slow mobile network: the title is drawn and answers a tap, within 1.5 MB', async (server) => {
      const phone = await phoneOnNetwork(engine.browser, 'slow');
      const game = new GamePage(new ChromiumTab(phone.page, { engine, viewport: PHONE, touch: true,
                                                              base: server.profileFolder([]) }));
      let bytesAtTitle = null;
      phone.page.on('console', (message) => {
        if (bytesAtTitle === null && message.text().startsWith('first frame drawn')) bytesAtTitle = phone.bytes();
      });
      await game.open('', 'MainScene');
      await game.waitFor((e) => e.type === 'music', 'the title music', 120000);
      await phone.page.screenshot({ path: path.join(out, 'slow-network-title.png') });
      if (bytesAtTitle > MOST_BYTES_BEFORE_TITLE) throw new Error(`${bytesAtTitle} bytes before the title`);
      // The first tap goes through (the menu's sound), whether or not the intro has arrived.
      const { x, y } = toPage(game.viewport, screens.designPoint('title', 'menuPlay'));
      await phone.page.touchscreen.tap(x, y);
      await game.waitFor((e) => e.type === 'sound' && e.path === 'wav/menuSelect.mp3', 'the tap answered', 30000);
      game.expectNoErrors();
      await phone.context.close();
      return `${(bytesAtTitle / 1e6).toFixed(2)} MB before the title`;
    }, ['devtools']],

    ['a round whose files have not arrived waits behind its card, then opens by itself and is won', async (server) => {
      const phone = await phoneProfile(engine, server);
      const game = new GamePage(await phone.newTab());
      const round = server.holdBack(/^\/files\/Round1-/);
      await game.open('', 'MainScene');
      await game.throughTheIntro(screens);
      await game.waitFor((e) => e.type === 'label' && /^Loading… \d+%$/.test(e.text), 'the waiting card');
      await game.gameSeconds(0.5);
      await game.tab.screenshot(path.join(out, 'waiting-card.png'));
      // A touch on the card reaches nothing under it.
      await game.press(screens, 'welcom2', 'menuContinue');
      if (game.events.some((e) => e.type === 'scene' && e.class === 'Round1')) throw new Error('round 1 opened early');
      if (round.held.length === 0) throw new Error('round 1 was not asked for');
      round.release();
      await game.waitScene('Round1');
      await game.gameSeconds(0.7);
      await game.press(screens, 'round1', 'm_key');
      await game.waitText('Level Completed!');
      game.expectNoErrors();
      await phone.close();
    }],

    ['offline after everything arrived: every scenario script plays, and a window asking for the ' +
     'other picture set starts with the kept one', async (server) => {
      const windowed = await engine.newProfile(server, { viewport: SMALL_WINDOW });
      const tab = await windowed.newTab();
      await tab.open(`${windowed.base}/index.html`);
      await tab.until(() => window.everythingArrived && window.offlineCopyKept, null, { timeout: 120000 });
      await tab.close();
      server.cut('/');
      const result = await runScenarios({ profile: windowed, scenarios, parallel: 2, log: console.log });
      if (result.failures.length > 0) throw new Error(`offline, these failed: ${result.failures.join(', ')}`);
      const large = new GamePage(await windowed.newTab());
      await large.tab.resize(LARGE_WINDOW);
      await large.open('', 'MainScene');
      await large.gameSeconds(0.5);
      await large.click(screens, 'title', 'menuPlay');
      await large.waitScene('Welcom');
      large.expectNoErrors();
      await windowed.close();
      return `${result.count} scripts${restartNote(result)}`;
    }],

    ['a page that grows past 1.5 pixels a design unit fetches the double set without a reload', async (server) => {
      const windowed = await engine.newProfile(server, { viewport: SMALL_WINDOW });
      const game = new GamePage(await windowed.newTab());
      await game.open('', 'MainScene');
      await game.tab.until(() => window.everythingArrived, null, { timeout: 120000 });
      if (server.asked().some(picturesFrom('2x'))) throw new Error('the small page fetched the double set');
      await game.tab.resize(LARGE_WINDOW);
      await game.tab.until(() => window.everythingArrived &&
        Module.FS.analyzePath('/Resources/image@2x/title/background.png').exists, null, { timeout: 120000 });
      if (!server.asked().some(picturesFrom('2x'))) throw new Error('the double set was not fetched');
      await game.gameSeconds(0.5);
      await game.tab.screenshot(path.join(out, 'grown-to-double-set.png'));
      game.expectNoErrors();
      await windowed.close();
    }],
  
    ['nginx serves the page as a host does: the compressed copies, a year for hashed names, the ' +
     'page and its worker revalidated, the worker in charge of the page\'s folder', async (server) => {
      const nginx = await startNginx(pageFolder, nginxConf);
      try {
        const names = readdirSync(pageFolder);
        for (const [file, accept, type, encoding, cache] of HOST_CASES) {
          const name = typeof file === 'string' ? file : names.find((n) => file.test(n));
          const response = await get(nginx.origin, '/' + name, { 'Accept-Encoding': accept });
          const said = `${name} (${accept || 'no encoding'}): ${response.status} ` +
            `${response.headers['content-type']} ${response.headers['content-encoding']} ${response.headers['cache-control']}`;
          if (response.status !== 200 || !response.headers['content-type'].includes(type) ||
              response.headers['content-encoding'] !== encoding || !response.headers['cache-control'].includes(cache) ||
              !decoded(response).equals(readFileSync(path.join(pageFolder, name)))) {
            throw new Error(`nginx sent ${said}`);
          }
        }
        // The page straight from nginx, without the tests' server's init scripts.
        const phone = await phoneProfile(engine, server);
        phone.base = nginx.origin;
        const game = new GamePage(await phone.newTab());
        await game.open('', 'MainScene');
        const scope = await game.tab.run(() => navigator.serviceWorker.ready.then((r) => r.scope));
        if (scope !== nginx.origin + '/') throw new Error(`the service worker's scope is ${scope}`);
        await game.tab.until(() => window.everythingArrived && window.offlineCopyKept, null, { timeout: 120000 });
        await game.gameSeconds(0.5);
        await game.press(screens, 'title', 'menuPlay');
        await game.waitScene('Welcom');
        game.expectNoErrors();
        await phone.close();
      } finally {
        await nginx.close();
      }
    }, ['console']],
  ];
}

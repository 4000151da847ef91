// Faults players met in the page: a display slower than 60 Hz keeps the game at real time; two
// tabs of one browser never undo each other's progress; a hidden tab holds its sound; a phone
// held upright mid-round holds the game's clock behind the hint; the loading bar shows on the
// smallest page.
import path from 'node:path';
import { GamePage, PHONE, PHONE_UPRIGHT, phoneProfile, tabControls } from './play.mjs';
import { Screens } from './positions.mjs';

// Display rates: a phone saving power (30), a cheap screen (50), the common one and a fast one.
const DISPLAY_RATES = [30, 50, 60, 120];
const MEASURED_SECONDS = 2;

/// An init script: the page's animation frames come at `hertz` from a timer, as on a display of
/// that rate.
function displayAt(hertz) {
  let last = 0;
  window.requestAnimationFrame = (callback) => setTimeout(() => {
    last = performance.now();
    callback(last);
  }, 1000 / hertz);
  window.cancelAnimationFrame = (id) => clearTimeout(id);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function pageFaultChecks({ engine, server, positions, out }) {
  const screens = new Screens(positions);
  return [
    ['the game keeps real time on displays of 30, 50, 60 and 120 Hz', async () => {
      const seen = [];
      for (const hertz of DISPLAY_RATES) {
        const profile = await engine.newProfile(server, { viewport: { width: 960, height: 640 },
                                                          initScripts: [[displayAt, hertz]] });
        const game = new GamePage(await profile.newTab());
        await game.open('', 'MainScene');
        const pace = await game.tab.run((seconds) => new Promise((resolve) => {
          const steps = Module.framesDrawn;
          const started = performance.now();
          setTimeout(() => resolve((Module.framesDrawn - steps) / ((performance.now() - started) / 1000) / 60),
                     seconds * 1000);
        }), MEASURED_SECONDS);
        seen.push(`${hertz} Hz: ${pace.toFixed(2)}x`);
        await profile.close();
        if (pace < 0.9 || pace > 1.1) throw new Error(`the game's clock against real time: ${seen.join(', ')}`);
      }
      return seen.join(', ');
    }],

    ['two tabs: a round won in one and a bulb spent in the other both stay', async () => {
      const phone = await phoneProfile(engine, server);
      const save = 'save-dir=/save/tabs';
      const first = new GamePage(await phone.newTab());
      await first.open(save, 'MainScene'); // a fresh install: three bulbs
      await first.gameSeconds(0.5);
      await first.open(`start=Round1&${save}`, 'Round1'); // leaving it saves them
      const granted = await first.keptCopy('/save/tabs/store.txt');
      if (!/^titpkey=int:3$/m.test(granted)) throw new Error(`kept after the first run:\n${granted}`);
      const second = new GamePage(await phone.newTab());
      await second.open(`start=Round1&${save}`, 'Round1');
      await first.gameSeconds(0.7);
      await first.press(screens, 'round1', 'm_key');
      await first.waitFlushOf('roundpass1');
      await second.gameSeconds(0.7); // it has not seen the win
      await second.press(screens, 'round1', 'menuTitp');
      await second.waitFlushOf('titpkey');
      const kept = await second.keptCopy('/save/tabs/store.txt');
      if (!/^roundpass1=bool:true$/m.test(kept) || !/^titpkey=int:2$/m.test(kept)) {
        throw new Error(`kept after both tabs saved:\n${kept}`);
      }
      await second.reload('Round1');
      const read = await second.savedProgress('/save/tabs');
      if (!/^roundpass1=bool:true$/m.test(read)) throw new Error(`read after a reload:\n${read}`);
      await phone.close();
    }],

    ['a hidden tab holds its sound, and gives it back when shown', async () => {
      const phone = await phoneProfile(engine, server, { initScripts: [[tabControls]] });
      const game = new GamePage(await phone.newTab());
      await game.open('', 'MainScene');
      await game.gameSeconds(0.5);
      // A touch where no button is lets the sound start.
      await game.tab.press({ x: 5, y: 5 });
      const state = () => game.tab.run(() => Module.SDL2.audioContext.state);
      await game.tab.until(() => Module.SDL2 && Module.SDL2.audioContext.state === 'running');
      await game.setHidden(true);
      await game.tab.until(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 5000 })
        .catch(async () => { throw new Error(`hidden, the sound is ${await state()}`); });
      await game.tab.press({ x: 5, y: 5 }); // a gesture does not bring it back while hidden
      await sleep(300);
      if ((await state()) !== 'suspended') throw new Error(`hidden, after a touch, the sound is ${await state()}`);
      await game.setHidden(false);
      await game.tab.until(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
      await phone.close();
    }],

    ['held upright mid-round, the game waits behind the hint and goes on when turned back', async () => {
      const phone = await phoneProfile(engine, server);
      const game = new GamePage(await phone.newTab());
      await game.open('start=Round1', 'Round1');
      await game.gameSeconds(0.7);
      // The result panel comes a second after the win: turned upright at once, it waits.
      await game.press(screens, 'round1', 'm_key');
      await game.waitFor((e) => e.type === 'store' && e.key === 'roundpass1', 'the win');
      await game.tab.resize(PHONE_UPRIGHT);
      await sleep(2000);
      if (game.events.some((e) => e.type === 'label' && e.text === 'Level Completed!')) {
        throw new Error('the result panel came behind the hint');
      }
      await game.tab.resize(PHONE);
      await game.waitText('Level Completed!');
      game.expectNoErrors();
      await phone.close();
    }, ['touch']],

    ['the loading bar shows on a page of 320 x 240', async () => {
      const small = await engine.newProfile(server, { viewport: { width: 320, height: 240 } });
      const tab = await small.newTab();
      const held = server.holdBack(/\/files\/MainScene-files/); // the title's files do not come
      await tab.open(`${small.base}/index.html`);
      await tab.until(() => parseFloat(document.getElementById('progress').style.width) > 0);
      const bar = await tab.box('.bar');
      await tab.screenshot(path.join(out, 'loading-320x240.png'));
      held.release();
      await small.close();
      if (!bar || bar.height < 18 || bar.y < 0 || bar.y + bar.height > 240 || bar.x < 0 || bar.x + bar.width > 320) {
        throw new Error(`the bar is at ${JSON.stringify(bar)}`);
      }
    }, ['narrowWindow']],
  ];
}

// Debian's headless Chromium, driven by playwright-core, drawing WebGL in software. Its autoplay
// rule is a phone's: no sound until the player has done something.
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.TT_CHROMIUM || '/usr/bin/chromium';
const ARGUMENTS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                   '--disable-background-networking', '--no-first-run'];

/// A browser with a fresh profile; `extra` arguments after ours.
export function launch(extra = []) {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...ARGUMENTS, ...extra] });
}

/// A browser on the profile folder `folder`, kept over restarts: resolves to its one context.
export function launchOnProfile(folder, contextOptions) {
  return chromium.launchPersistentContext(folder, {
    executablePath: CHROMIUM, headless: true, args: ARGUMENTS, ...contextOptions,
  });
}

/// Waits until the page's title says how its play script ended; resolves to the status.
export async function scriptStatus(page, timeout) {
  await page.waitForFunction(() => /^(status:|error)/.test(document.title), null, { timeout });
  const title = await page.title();
  return title.startsWith('status:') ? Number(title.slice(7)) : -1;
}

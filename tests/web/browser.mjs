// Debian's headless Chromium, driven by playwright-core, drawing WebGL in software.
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.TT_CHROMIUM || '/usr/bin/chromium';

export function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--no-first-run',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

/// Waits until the page's title says how its play script ended; resolves to the status.
export async function scriptStatus(page, timeout) {
  await page.waitForFunction(() => /^(status:|error)/.test(document.title), null, { timeout });
  const title = await page.title();
  return title.startsWith('status:') ? Number(title.slice(7)) : -1;
}

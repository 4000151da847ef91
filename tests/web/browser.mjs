// Debian's headless Chromium, driven by playwright-core, drawing WebGL in software, with the
// DevTools protocol's emulation of a phone's network and CPU (the measurements and the
// slow-network check; the tests' other checks reach every engine through engines.mjs).
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.TT_CHROMIUM || '/usr/bin/chromium';
const ARGUMENTS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                   '--disable-background-networking', '--no-first-run'];

/// A browser with a fresh profile; `extra` arguments after ours.
export function launch(extra = []) {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...ARGUMENTS, ...extra] });
}

// A phone held sideways, 3 device pixels a CSS pixel: the double picture set.
export const PHONE_SCREEN = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true,
                              hasTouch: true };

// The two mobile networks of a phone (the DevTools protocol's emulation), each with the CPU
// four times slower.
export const NETWORKS = {
  '4g': { latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 / 2 },
  slow: { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};
const CPU_SLOWDOWN = 4;

/// A phone's page on `network`: the network and CPU emulated, the bytes that crossed the line
/// counted from the protocol's loadingFinished events. Resolves to {context, page, bytes()}. The
/// emulation is the page's: a service worker's own downloads pass by it.
export async function phoneOnNetwork(browser, network, contextOptions = {}) {
  const context = await browser.newContext({ ...PHONE_SCREEN, ...contextOptions });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, ...NETWORKS[network] });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  return { context, page, cdp, bytes: () => bytes };
}

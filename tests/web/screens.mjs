// The page's pictures beside the native ones: the same play script takes a screenshot of the
// same frame natively (EGL offscreen, Mesa) and in the page (WebGL offscreen, SwiftShader);
// the share of pixels that differ clearly must stay small. Both pictures and a map of the
// differing pixels are kept in the output folder to be looked at.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { runNative } from './positions.mjs';
import { scriptStatus } from './scenarios.mjs';

const CHANNEL_TOLERANCE = 24; // of 255: antialiasing and rounding differ between renderers
const MOST_DIFFERING = 0.01;  // share of the frame's pixels

// Compares two PNGs (base64) in the page; returns the differing share and a PNG of the map.
function compareInPage([nativePng, webPng, tolerance]) {
  const decode = (base64) => new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('a screenshot does not decode'));
    image.src = 'data:image/png;base64,' + base64;
  });
  const pixels = (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, image.width, image.height);
  };
  return Promise.all([decode(nativePng), decode(webPng)]).then(([a, b]) => {
    if (a.width !== b.width || a.height !== b.height) {
      return { share: 1, why: `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}` };
    }
    const one = pixels(a);
    const two = pixels(b);
    const map = new ImageData(a.width, a.height);
    let differing = 0;
    for (let i = 0; i < one.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(one.data[i + c] - two.data[i + c]));
      const differs = worst > tolerance;
      if (differs) ++differing;
      map.data[i] = differs ? 255 : one.data[i] / 3;
      map.data[i + 1] = differs ? 0 : one.data[i + 1] / 3;
      map.data[i + 2] = differs ? 0 : one.data[i + 2] / 3;
      map.data[i + 3] = 255;
    }
    const canvas = document.createElement('canvas');
    canvas.width = a.width;
    canvas.height = a.height;
    canvas.getContext('2d').putImageData(map, 0, 0);
    return { share: differing / (a.width * a.height), map: canvas.toDataURL('image/png').split(',')[1] };
  });
}

export function screenChecks({ engine, server, native, scripts, out }) {
  const pairs = [['title.play', 'title.png'], ['round.play', 'round1.png'], ['nobulb.play', 'nobulb.png']];
  return pairs.map(([script, picture]) => [`picture: ${picture} in the page beside the native one`, async () => {
    const nativeFolder = path.join(out, 'native-' + path.basename(script, '.play'));
    runNative(native, path.join(scripts, script), nativeFolder);
    const nativePng = readFileSync(path.join(nativeFolder, picture)).toString('base64');
    const profile = await engine.newProfile(server, { viewport: { width: 960, height: 640 } });
    const tab = await profile.newTab();
    const text = readFileSync(path.join(scripts, script), 'utf8');
    const query = new URLSearchParams({ script: 'web-scripts/' + script });
    const start = text.match(/--start (\S+)/);
    if (start) query.set('start', start[1]);
    await tab.open(`${profile.base}/index.html?${query}`);
    const status = await scriptStatus(tab, 60000);
    if (status !== 0) throw new Error(`the script ${script} ended with status ${status} in the page`);
    const webPng = await tab.run((file) => {
      const bytes = Module.FS.readFile(file);
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(binary);
    }, '/' + picture);
    const result = await tab.run(compareInPage, [nativePng, webPng, CHANNEL_TOLERANCE]);
    await profile.close();
    const stem = path.join(out, path.basename(picture, '.png'));
    writeFileSync(stem + '-native.png', Buffer.from(nativePng, 'base64'));
    writeFileSync(stem + '-web.png', Buffer.from(webPng, 'base64'));
    if (result.map) writeFileSync(stem + '-differing.png', Buffer.from(result.map, 'base64'));
    const percent = (100 * result.share).toFixed(2);
    if (result.share > MOST_DIFFERING) {
      throw new Error(`${percent}% of the pixels differ (at most ${100 * MOST_DIFFERING}%)` +
                      `${result.why ? ': ' + result.why : ''}; see ${stem}-*.png`);
    }
    return `${percent}% of the pixels differ`;
  }]);
}

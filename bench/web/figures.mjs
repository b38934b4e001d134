// The web build's figures, each beside its reference: bytes before the
// title and in all (compressed as served), navigation to the title drawn
// and to the menu playable (unthrottled and on a 20 Mbit/s, 40 ms link),
// frames per second of the largest board beside a one-quad WebGL 2 page at
// the same size, and the wasm memory's high-water mark.
//   node figures.mjs WEB_DIR [RUNS]

import path from 'node:path';
import { readdirSync, readFileSync, existsSync, statSync } from 'node:fs';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serve, launch, PHONE, state, until, sleep } from '../../tests/web/lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [webDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const THROTTLED = { offline: false, latency: 40, downloadThroughput: (20e6 / 8), uploadThroughput: (20e6 / 8) };

const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// Marks each ready signal with the page's clock, counts GL draws, and
// keeps the wasm memory's size as it grows.
function instrument() {
  window.__marks = {};
  window.addEventListener('twinpath-ready', (e) => { window.__marks[e.detail] = performance.now(); });
  window.__draws = 0;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements']) {
    const original = proto[name];
    proto[name] = function (...args) { window.__draws++; return original.apply(this, args); };
  }
  window.__memoryPeak = 0;
  const watch = () => {
    const m = window.Module;
    const bytes = m && m.HEAP8 ? m.HEAP8.buffer.byteLength : 0;
    if (bytes > window.__memoryPeak) window.__memoryPeak = bytes;
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

// One cold load in a fresh context: the times of the two signals and the
// bytes that came before the title and in all, up to the menu plus 3 s
// (what loads behind the title and the menu).
async function load(browser, url, conditions) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile TwinPathBench' });
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
  const requests = new Map();
  let navigationStart = null;
  cdp.on('Network.requestWillBeSent', (e) => {
    if (navigationStart === null) navigationStart = e.timestamp;
    requests.set(e.requestId, { url: e.request.url, chunks: [], total: null, finished: null });
  });
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.chunks.push([e.timestamp, e.encodedDataLength]);
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) { r.total = e.encodedDataLength; r.finished = e.timestamp; }
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.__marks.menu !== undefined, { timeout: 60000, polling: 100 });
  await sleep(3000);
  const marks = await page.evaluate(() => window.__marks);
  // Bytes received up to a moment of the page's clock (ms after navigation).
  const bytesBy = (ms) => {
    const until = navigationStart + ms / 1000;
    let sum = 0;
    for (const r of requests.values()) {
      if (r.finished !== null && r.finished <= until) sum += r.total;
      else for (const [t, n] of r.chunks) if (t <= until) sum += n;
    }
    return sum;
  };
  let all = 0;
  for (const r of requests.values()) all += r.total ?? r.chunks.reduce((a, [, n]) => a + n, 0);
  const files = [...requests.values()].map((r) => `${path.basename(new URL(r.url).pathname) || '/'} ${mb(r.total ?? 0)}`);
  await context.close();
  return { title: marks.title, menu: marks.menu, beforeTitle: bytesBy(marks.title), all, files };
}

// Frames drawn a second while a finger drags the view to and fro, so that
// every frame has something new to draw.
async function gameFps(page, seconds) {
  return page.evaluate(async (seconds) => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const cx = box.left + box.width / 2, cy = box.top + box.height / 2;
    const touchAt = (type, x, y) => {
      const t = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, radiusX: 5, radiusY: 5, force: 1 });
      const list = type === 'touchend' ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, { touches: list, targetTouches: list, changedTouches: [t], bubbles: true, cancelable: true }));
    };
    touchAt('touchstart', cx, cy);
    let drawn = 0, frames = 0, last = window.__draws;
    const start = performance.now();
    await new Promise((done) => {
      const step = (now) => {
        if (window.__draws !== last) drawn++;
        last = window.__draws;
        frames++;
        const t = (now - start) / 1000;
        touchAt('touchmove', cx + 40 * Math.sin(t * 3), cy + 30 * Math.cos(t * 2));
        if (t < seconds) requestAnimationFrame(step);
        else done();
      };
      requestAnimationFrame(step);
    });
    const elapsed = (performance.now() - start) / 1000;
    touchAt('touchend', cx, cy);
    return { fps: drawn / elapsed, frames: frames / elapsed, width: canvas.width, height: canvas.height };
  }, seconds);
}

async function oneQuadFps(page, seconds) {
  await page.waitForFunction(() => window.oneQuad && window.oneQuad.frames > 10, { timeout: 20000 });
  const a = await page.evaluate(() => [window.oneQuad.frames, performance.now()]);
  await sleep(seconds * 1000);
  const b = await page.evaluate(() => [window.oneQuad.frames, performance.now(), window.oneQuad.width, window.oneQuad.height]);
  return { fps: ((b[0] - a[0]) * 1000) / (b[1] - a[1]), width: b[2], height: b[3] };
}

const server = await serve({ '/bench/': here, '/': webDir });
const rows = [];
try {
  const browser = await launch();
  const loads = { fast: [], slow: [] };
  for (let i = 0; i < runs; ++i) {
    loads.fast.push(await load(browser, `${server.url}/index.html`, null));
    loads.slow.push(await load(browser, `${server.url}/index.html`, THROTTLED));
  }
  await browser.close();
  const pick = (list, key) => median(list.map((r) => r[key]));
  rows.push(['bytes before the title (compressed as served)', `${mb(pick(loads.fast, 'beforeTitle'))} MB`, 'goal <= 1.5 MB']);
  rows.push(['bytes a visit loads: to the menu and 3 s after', `${mb(pick(loads.fast, 'all'))} MB (${loads.fast[0].files.join(', ')})`, 'goal <= 8 MB']);
  // Everything the page can fetch (every mode's pictures, every style's
  // faces), as the server sends it.
  let everything = 0;
  for (const name of readdirSync(webDir)) {
    const file = path.join(webDir, name);
    if (!/\.(html|js|wasm|pack|json|data)$/.test(name) || !statSync(file).isFile()) continue;
    everything += existsSync(file + '.gz') ? statSync(file + '.gz').size : zlib.gzipSync(readFileSync(file), { level: 6 }).length;
  }
  rows.push(['bytes of every file the page can fetch (compressed)', `${mb(everything)} MB`, 'goal <= 8 MB']);
  rows.push(['navigation to the title drawn, unthrottled', `${pick(loads.fast, 'title').toFixed(0)} ms`, 'goal <= 800 ms']);
  rows.push(['navigation to the title drawn, 20 Mbit/s + 40 ms', `${pick(loads.slow, 'title').toFixed(0)} ms`, 'goal <= 1500 ms']);
  rows.push(['navigation to the menu playable, unthrottled', `${pick(loads.fast, 'menu').toFixed(0)} ms`, 'goal (menu due) <= 1500 ms']);
  rows.push(['navigation to the menu playable, 20 Mbit/s + 40 ms', `${pick(loads.slow, 'menu').toFixed(0)} ms`, 'goal (menu due) <= 1500 ms']);

  // Frame rates without the 60 Hz cap, the game's largest board and the
  // one-quad page on the same 360 x 640 CSS x 3 canvas.
  const fast = await launch({ uncapped: true });
  const context = await fast.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE });
  await page.evaluateOnNewDocument(instrument);
  await page.goto(`${server.url}/index.html?seed=7&start-scene=MainGame&mode=difficulty&level=2&modern&style=1`, { waitUntil: 'load' });
  const s = await until(page, 'the largest board', (t) => t.board && t.playScript && t.playScript.RunStep >= 1007, 60000, 250);
  await sleep(1500);
  const game = await gameFps(page, 8);
  const peak = await page.evaluate(() => window.__memoryPeak);
  const quadPage = await context.newPage();
  await quadPage.emulate({ viewport: PHONE });
  await page.close();
  await quadPage.goto(`${server.url}/bench/one_quad.html`, { waitUntil: 'load' });
  const quad = await oneQuadFps(quadPage, 8);
  await fast.close();
  const cells = s.board.cells.length;
  rows.push([`frames per second, largest board (modern Hard, style 1, ${cells} cells) at ${game.width}x${game.height}, dragged`,
    `${game.fps.toFixed(1)} fps (${game.frames.toFixed(1)} animation frames/s)`, `one-quad WebGL 2 page ${quad.fps.toFixed(1)} fps at ${quad.width}x${quad.height}`]);
  rows.push(['wasm memory, high-water mark (initial size included)', `${mb(peak)} MB`, 'INITIAL_MEMORY of the build']);
} finally {
  await server.close();
}

console.log('Web build, headless chromium (software WebGL), phone emulation 360x640 CSS px x 3');
console.log();
console.log('| What | Measured | Beside |');
console.log('|---|---|---|');
for (const [what, measured, beside] of rows) console.log(`| ${what} | ${measured} | ${beside} |`);

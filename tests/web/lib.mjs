// What the browser tests and the web figures share: a static server for
// build-web/ that compresses as a web server would, Debian's chromium
// driven headless with phone emulation, and reading and touching the game
// through the page's window.twinpath.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
};
// What a server compresses: text, wasm and packed data; pictures are
// compressed already.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.data', '.pack', '.txt', '.css', '.svg', '.wav']);

// Serves `roots` (URL prefix -> folder) on 127.0.0.1 at a free port.
// Files with a .br or .gz beside them are sent as those when the browser
// takes them; other compressible files are gzipped once and kept.
export async function serve(roots) {
  const cache = new Map();
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://x');
      let pathname = decodeURIComponent(url.pathname);
      if (pathname.endsWith('/')) pathname += 'index.html';
      const prefix = Object.keys(roots).sort((a, b) => b.length - a.length).find((p) => pathname.startsWith(p));
      if (!prefix) throw Object.assign(new Error('no root'), { code: 'ENOENT' });
      const file = path.join(roots[prefix], path.normalize(pathname.slice(prefix.length)).replace(/^(\.\.[/\\])+/, ''));
      const ext = path.extname(file);
      const accept = String(req.headers['accept-encoding'] || '');
      const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body;
      if (accept.includes('br') && existsSync(file + '.br')) {
        body = await readFile(file + '.br');
        headers['Content-Encoding'] = 'br';
      } else if (accept.includes('gzip') && existsSync(file + '.gz')) {
        body = await readFile(file + '.gz');
        headers['Content-Encoding'] = 'gzip';
      } else {
        await stat(file);
        if (COMPRESSIBLE.has(ext) && accept.includes('gzip')) {
          if (!cache.has(file)) cache.set(file, zlib.gzipSync(await readFile(file), { level: 6 }));
          body = cache.get(file);
          headers['Content-Encoding'] = 'gzip';
        } else {
          body = await readFile(file);
        }
      }
      if (headers['Content-Encoding']) headers['Vary'] = 'Accept-Encoding';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(String(e.message || e));
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((ok) => server.close(ok)) };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) if (existsSync(p)) return p;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Headless with WebGL 2 on the CPU. `uncapped` lifts the 60 Hz frame cap
// for frame-rate figures.
export async function launch({ userDataDir, uncapped = false } = {}) {
  const args = ['--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
    '--window-size=360,640'];
  if (uncapped) args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    userDataDir,
    defaultViewport: null,
    protocolTimeout: 120000,
  });
}

export const PHONE = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page emulating the phone, with the page's console kept for failures.
export async function phonePage(browser, viewport = PHONE) {
  const context = browser.defaultBrowserContext();
  const page = (await context.pages())[0] || (await browser.newPage());
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile TwinPathTest' });
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  return page;
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The game's state, as the desktop's --dump gives it; null before the game runs.
export async function state(page) {
  return page.evaluate(() => {
    const t = window.twinpath;
    if (!t || typeof t.state !== 'function') return null;
    try {
      const s = t.state();
      return typeof s === 'string' ? JSON.parse(s) : s;
    } catch (e) {
      return null;
    }
  });
}

// Polls the state until `test(state)` holds; its last state on success.
export async function until(page, what, test, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let s = null;
  while (Date.now() < end) {
    s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await sleep(everyMs);
  }
  const brief = s ? { scene: s.scene, frame: s.frame, log: (s.log || []).slice(-8) } : null;
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(brief)}; console: ${page.consoleLines.slice(-8).join(' | ')}`);
}

// Whether the page says the title is drawn / the menu playable. The page
// raises window.twinpath.ready.title and .menu; a page without them is
// read from the state (the title scene has drawn a frame; the menu scene).
// Runs in the page: no closure, `which` comes as an argument.
export function readySignal(which) {
  {
    const t = window.twinpath;
    if (!t) return false;
    const r = t.ready;
    if (r && typeof r === 'object' && which in r) return !!r[which];
    if (typeof r === 'string') return r === which || (which === 'title' && r === 'menu');
    try {
      const s = typeof t.state === 'function' ? t.state() : null;
      const j = typeof s === 'string' ? JSON.parse(s) : s;
      if (!j) return false;
      return which === 'title' ? j.frame >= 1 : j.scene === 'Menu';
    } catch (e) {
      return false;
    }
  }
}

export async function waitReady(page, which, timeoutMs = 30000) {
  await page.waitForFunction(readySignal, { timeout: timeoutMs, polling: 'raf' }, which);
}

// CSS point of a game screen point (pixels from the canvas's bottom left).
export async function cssPoint(page, s, point) {
  const rect = await page.evaluate(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [w, h] = s.screen.size;
  return { x: rect.left + (point[0] * rect.width) / w, y: rect.top + ((h - point[1]) * rect.height) / h };
}

// Taps a button (by path) or a tile (by name) where the state says it is.
export async function tap(page, s, target) {
  const point = (s.screen && (s.screen.buttons[target] || s.screen.tiles[target])) || null;
  if (!point) throw new Error(`no "${target}" on screen to tap (scene ${s.scene})`);
  const p = await cssPoint(page, s, point);
  await page.touchscreen.tap(p.x, p.y);
}

export const hasButton = (target) => (s) => !!(s.screen && s.screen.buttons[target]);

// The names of the two tiles the board names as a pair it can take.
export function hintedTiles(s) {
  const [x1, y1, x2, y2] = s.board.enPairHit;
  const names = s.board.cells
    .filter((c) => c[4] && ((c[0] === x1 && c[1] === y1) || (c[0] === x2 && c[1] === y2)))
    .map((c) => c[4]);
  return names.length === 2 && names.every((n) => s.screen.tiles[n]) ? names : null;
}

// Playing: the board is dealt, its fly-in over, the tiles where they stay,
// and the game started (RunStep 1008 on): in the opening's last 0.7 s
// (1007) the tiles stand still, but a tap there only cuts the opening short.
export const boardSettled = (s) => !!(s.board && s.playScript && s.playScript.RunStep >= 1008 && s.screen &&
  Object.keys(s.screen.tiles).length >= s.play.CardAmount && s.play.CardAmount > 0);

// A test's pass/fail line.
export async function check(results, name, body) {
  const start = Date.now();
  try {
    await body();
    const line = `PASS ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`;
    console.log(line);
    results.push({ name, ok: true });
  } catch (e) {
    console.log(`FAIL ${name} (${((Date.now() - start) / 1000).toFixed(1)} s): ${e.message}`);
    results.push({ name, ok: false });
  }
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The web build in a real browser with a phone's screen and touch: play,
// the modern board's view, progress across reloads, the page hidden, and
// the picture beside the desktop's.
//   node browser_tests.mjs WEB_DIR DESKTOP_BINARY WORK_DIR [NAME...]

import { mkdtempSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  serve, launch, phonePage, state, until, waitReady, tap, cssPoint, hasButton, hintedTiles, boardSettled,
  check, expect, sleep,
} from './lib.mjs';

const [webDir, desktop, work, ...only] = process.argv.slice(2);
const wanted = (name) => only.length === 0 || only.includes(name);

const MENU = 'MenuPanel/Canvas/MainMenu/';
const CLASSIC = MENU + 'PbClassic';
const EASY = 'MenuPanel/Canvas/SubMenu4/PbEasy';
const AD_CLOSE = 'AdOverlay/FullScreen/Card/PbClose';
const HINT = 'MenuPanel/Canvas/BottomObjects/PbHint';
const SEED = 7;

// Waits for a dealt board whose tiles stand still (two polls alike).
async function settledBoard(page, timeoutMs = 40000) {
  let last = '';
  return until(page, 'a settled board', (s) => {
    if (!boardSettled(s)) return false;
    const now = JSON.stringify(s.screen.tiles);
    const same = now === last;
    last = now;
    return same;
  }, timeoutMs, 250);
}

const clock = (s) => s.playScript.CurrentRunTime;

// Taps the pair the board names, and waits until both are gone.
async function takeHintedPair(page, s) {
  const pair = hintedTiles(s);
  expect(pair, `no hinted pair on the board (enPairHit ${JSON.stringify(s.board.enPairHit)})`);
  const before = s.play.CardAmount;
  await tap(page, s, pair[0]);
  await sleep(150);
  await tap(page, s, pair[1]);
  return until(page, `the pair ${pair} taken`, (t) => t.play.CardAmount === before - 2, 5000);
}

const server = await serve({ '/': webDir });
const results = [];
const profile = mkdtempSync(path.join(work, 'profile-'));
let browser = await launch({ userDataDir: profile });
let page = await phonePage(browser);
const at = (query) => `${server.url}/index.html${query ? '?' + query : ''}`;

try {
  if (wanted('play'))
    await check(results, 'play: menu, Classic, Easy, the test ad closed, a hint, the hinted pair tapped away', async () => {
      await page.goto(at(`seed=${SEED}`), { waitUntil: 'load' });
      await waitReady(page, 'title');
      await waitReady(page, 'menu');
      // Menus ignore presses for a moment after they open.
      let s = await until(page, 'the Classic button', hasButton(CLASSIC));
      await sleep(700);
      await tap(page, s, CLASSIC);
      s = await until(page, 'the Easy button', hasButton(EASY), 5000);
      await sleep(700);
      await tap(page, s, EASY);
      s = await until(page, 'the test ad', (t) => t.scene === 'MainGame' && hasButton(AD_CLOSE)(t), 15000);
      expect(s.texts['AdOverlay/FullScreen/Card/Title'] === 'Test ad', 'the full-screen ad is not the test ad');
      await sleep(300);
      await tap(page, s, AD_CLOSE);
      await until(page, 'the ad closed', (t) => !hasButton(AD_CLOSE)(t), 5000);
      s = await settledBoard(page);
      const hints = s.play.HintCount;
      await tap(page, s, HINT);
      s = await until(page, 'the hint used', (t) => t.play.HintCount === hints - 1, 5000);
      await sleep(300);
      s = await takeHintedPair(page, await state(page));

    });

  if (wanted('hidden'))
    await check(results, 'hidden: the clock stands still while the page is hidden for 5 s, the game comes back paused, and runs again on Resume', async () => {
      await page.goto(at(`seed=${SEED}&start-scene=MainGame&mode=difficulty&level=0`), { waitUntil: 'load' });
      let s = await settledBoard(page);
      // The clock starts with the first pair taken.
      await takeHintedPair(page, s);
      s = await until(page, 'the clock running', (t) => clock(t) > 0.5, 10000);
      const hide = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await hide(true);
      await sleep(300);
      const hiddenAt = clock(await state(page));
      await sleep(5000);
      const hiddenAfter = clock(await state(page));
      expect(Math.abs(hiddenAfter - hiddenAt) < 0.05, `the clock ran while hidden: ${hiddenAt} -> ${hiddenAfter}`);
      await hide(false);
      // Coming back may bring the test's app-open ad, as on a phone; the
      // clock waits under it and runs once it is closed.
      await sleep(1000);
      s = await state(page);
      const ad = Object.keys(s.screen.buttons).find((b) => b.startsWith('AdOverlay/') && b.endsWith('/PbClose'));
      if (ad) {
        await tap(page, s, ad);
        await until(page, 'the ad closed', (t) => !hasButton(ad)(t), 5000);
      }
      // A game sent to the background comes back paused, its board hidden;
      // the clock holds until Resume.
      const resume = 'PausePanel/Canvas/PauseMenu/PbResume';
      s = await until(page, 'the pause panel', hasButton(resume), 5000);
      const paused = clock(s);
      expect(Math.abs(paused - hiddenAfter) < 0.05, `the clock moved between hiding and the pause panel: ${hiddenAfter} -> ${paused}`);
      await sleep(500);  // a panel's buttons wait out their lock-out, as the menus' do
      await tap(page, await state(page), resume);
      await until(page, 'the pause panel closed', (t) => !hasButton(resume)(t), 5000);
      const back = clock(await state(page));
      await sleep(1500);
      const shown = clock(await state(page));
      expect(shown - back > 0.5, `the clock did not run again after Resume: ${back} -> ${shown}${ad ? ' (after ' + ad + ')' : ''}`);
    });

  if (wanted('modern'))
    await check(results, 'modern board: a pinch out and a drag change the view', async () => {
      await page.goto(at(`seed=${SEED}&start-scene=MainGame&mode=difficulty&level=3&modern`), { waitUntil: 'load' });
      let s = await settledBoard(page);
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 5, radiusY: 5, force: 1 })),
      });
      const view = (t) => JSON.stringify(t.playScript.camera);
      const c = await cssPoint(page, s, [s.screen.size[0] / 2, s.screen.size[1] / 2]);

      const before = view(s);
      await touch('touchStart', [[c.x - 30, c.y], [c.x + 30, c.y]]);
      for (let i = 1; i <= 12; ++i) {
        await touch('touchMove', [[c.x - 30 - i * 8, c.y], [c.x + 30 + i * 8, c.y]]);
        await sleep(30);
      }
      await touch('touchEnd', []);
      s = await until(page, 'the pinch to change the view', (t) => view(t) !== before, 3000);
      const pinched = s.playScript.camera;

      await sleep(300);
      await touch('touchStart', [[c.x, c.y]]);
      for (let i = 1; i <= 12; ++i) {
        await touch('touchMove', [[c.x + i * 6, c.y + i * 8]]);
        await sleep(30);
      }
      await touch('touchEnd', []);
      s = await until(page, 'the drag to move the view', (t) => view(t) !== JSON.stringify(pinched), 3000);
      const dragged = s.playScript.camera;
      const moved = dragged.position.some((v, i) => Math.abs(v - pinched.position[i]) > 1e-4);
      expect(moved, `the drag did not move the camera: ${JSON.stringify(pinched)} -> ${JSON.stringify(dragged)}`);
      await cdp.detach();
    });

  if (wanted('reload'))
    await check(results, 'reload: the tile style chosen and a won level\'s record are still there', async () => {
      // A fresh profile: nothing stored before.
      await browser.close();
      const fresh = mkdtempSync(path.join(work, 'profile-'));
      browser = await launch({ userDataDir: fresh });
      page = await phonePage(browser);
      await page.goto(at(''), { waitUntil: 'load' });
      await waitReady(page, 'menu');
      let s = await until(page, 'the style buttons', hasButton(MENU + 'PbFruitStyle3'));
      expect(s.store.SelStyle !== 3, 'style 3 stored before it was chosen');
      await sleep(700);
      await tap(page, s, MENU + 'PbFruitStyle3');
      s = await until(page, 'style 3 chosen', (t) => t.selection.SelStyle === 3, 5000);
      // The menu stores its settings as it hands over to a game.
      await sleep(700);
      await tap(page, s, MENU + 'PbRelex');
      await until(page, 'style 3 stored', (t) => t.store.SelStyle === 3, 10000);

      // A small relax level won by taking the pairs the board names.
      await page.goto(at('seed=3&start-scene=MainGameR&mode=relax&level=0'), { waitUntil: 'load' });
      s = await settledBoard(page);
      for (let pairs = 0; !('RecordScoreL0_0' in s.store); ++pairs) {
        expect(pairs < 60, 'the level was not won after 60 pairs');
        s = await until(page, 'a pair to take', (t) => 'RecordScoreL0_0' in t.store || (t.play.CardAmount > 0 && hintedTiles(t)), 10000);
        if ('RecordScoreL0_0' in s.store) break;
        await takeHintedPair(page, s);
        await sleep(350);
        s = await state(page);
        if (s.play.CardAmount === 0) s = await until(page, 'the win stored', (t) => 'RecordScoreL0_0' in t.store, 15000);
      }
      const record = s.store.RecordScoreL0_0;

      const kept = async (when) => {
        await waitReady(page, 'menu');
        await until(page, `the menu ${when}`, hasButton(MENU + 'PbRelex'));
        await sleep(500);
        const t = await state(page);
        expect(t.store.SelStyle === 3 && t.selection.SelStyle === 3,
          `style ${when}: stored ${t.store.SelStyle}, chosen ${t.selection.SelStyle}`);
        expect(t.store.RecordScoreL0_0 === record, `record ${when}: ${t.store.RecordScoreL0_0}, was ${record}`);
      };
      await page.goto(at(''), { waitUntil: 'load' });
      await kept('on the next visit');
      await page.reload({ waitUntil: 'load' });
      await kept('after a reload');
      // The tab closed, the browser quit and started again on its profile.
      await browser.close();
      browser = await launch({ userDataDir: fresh });
      page = await phonePage(browser);
      await page.goto(at(''), { waitUntil: 'load' });
      await kept('after the browser was closed');
    });

  if (wanted('storage'))
    await check(results, 'storage: a damaged record is kept aside with a line; a change refused by a full quota waits and is stored once there is room', async () => {
      await page.goto(at(''), { waitUntil: 'load' });
      await waitReady(page, 'menu');
      await page.evaluate(() => localStorage.setItem('twinpath.store', 'twinpath-store 1 not a record'));
      await page.reload({ waitUntil: 'load' });
      let s = await until(page, 'the menu on a damaged record', (t) => t.scene === 'Menu' && hasButton(MENU + 'PbRelex')(t));
      expect(s.log.some((l) => l.includes('is damaged')), 'no line about the damaged record');
      const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('twinpath.store.damaged-'))
        .map((k) => localStorage.getItem(k)));
      expect(kept.length === 1 && kept[0] === 'twinpath-store 1 not a record', `the damaged record was not kept: ${JSON.stringify(kept)}`);

      // Fill the origin's quota, then let the menu store a choice.
      const filled = await page.evaluate(() => {
        let n = 0;
        for (let size = 1 << 20; size >= 1; size >>= 2) {
          const chunk = 'x'.repeat(size);
          try { for (;;) localStorage.setItem('filler' + n++, chunk); } catch (e) { --n; }
        }
        return n;
      });
      const style = s.selection.SelStyle === 4 ? 1 : 4;
      await sleep(700);
      await tap(page, s, MENU + 'PbFruitStyle' + style);
      await until(page, `style ${style} chosen`, (t) => t.selection.SelStyle === style, 5000);
      await sleep(700);
      s = await state(page);
      await tap(page, s, MENU + 'PbRelex');
      s = await until(page, 'the change refused', (t) => t.log.some((l) => l.includes('storage is full')), 10000);
      expect(s.store.SelStyle === style, `the waiting change is not read back: ${s.store.SelStyle}`);
      const stored = () => page.evaluate(() => localStorage.getItem('twinpath.store') || '');
      expect(!(await stored()).includes(`i SelStyle ${style}`), 'the record holds the change although the quota was full');

      await page.evaluate((n) => { for (let i = 0; i <= n; ++i) localStorage.removeItem('filler' + i); }, filled);
      await until(page, 'the waiting change saved', (t) => t.log.some((l) => l.includes('waiting changes are saved')), 10000);
      expect((await stored()).includes(`i SelStyle ${style}`), 'the record lacks the change after room was made');
    });

  if (wanted('picture'))
    await check(results, 'picture: a seeded Easy board as the desktop draws it (1080x1920, fuzz 3%, at most 0.1% of pixels differ)', async () => {
      const frames = 900;
      const desktopPng = path.join(work, 'desktop.png');
      const webPng = path.join(work, 'web.png');
      const desktopJson = path.join(work, 'desktop.json');
      // The style named on both sides: the page's profile holds the earlier tests' choices.
      const run = spawnSync(desktop, ['--size', '1080x1920', '--dpi', '480', '--style', '0', '--dump', desktopJson, '--seed', String(SEED), '--mute', '--start-scene',
        'MainGame', '--mode', 'difficulty', '--level', '0', '--frames', String(frames), '--data-dir', mkdtempSync(path.join(work, 'data-')),
        '--screenshot', desktopPng], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
      expect(run.status === 0, `the desktop picture failed: ${run.stderr}`);
      // The page at the same second of the clock as the desktop's picture.
      const shown = Math.floor(JSON.parse(readFileSync(desktopJson, 'utf8')).playScript.CurrentRunTime);
      await page.goto(at(`seed=${SEED}&dpi=480&style=0&start-scene=MainGame&mode=difficulty&level=0`), { waitUntil: 'load' });
      await settledBoard(page);
      await until(page, `the clock at ${shown} s as in the desktop's picture`, (t) => {
        const c = clock(t);
        return Math.floor(c) === shown && c - shown < 0.4;
      }, 30000, 50);
      await page.screenshot({ path: webPng });
      const size = execFileSync('identify', ['-format', '%w %h', webPng], { encoding: 'utf8' }).trim();
      expect(size === '1080 1920', `the page's picture is ${size}, not 1080 1920`);
      // The browser's software GL (SwiftShader) snaps triangle corners to a
      // coarser grid than the desktop's (llvmpipe) and picks mipmap levels
      // exactly where llvmpipe rounds; measured with one texture drawn by
      // both, that moves glyph and edge pixels by 1-3 % of full scale. The
      // picture is held to the desktop ES check's budget of pixels (0.1 %)
      // at a fuzz of 3 % that these differences fit; the count at 1 % is
      // printed beside it. A wrong tile, face, text or colour is far out.
      const differing = (fuzz, diff) => {
        const cmp = spawnSync('compare', ['-metric', 'AE', '-fuzz', fuzz, desktopPng, webPng, diff || 'null:'], { encoding: 'utf8' });
        const n = Number(String(cmp.stderr).trim().split(/\s/)[0]);
        expect(Number.isFinite(n), `compare failed: ${cmp.stderr}`);
        return n;
      };
      const pixels = differing('3%', path.join(work, 'picture-diff.png'));
      const atOnePercent = differing('1%');
      const allowed = Math.floor((1080 * 1920) / 1000);
      expect(pixels <= allowed, `${pixels} pixels differ (allowed ${allowed}); see ${path.join(work, 'picture-diff.png')}`);
      console.log(`  picture: ${pixels} pixels differ at 3 %, ${allowed} allowed (${atOnePercent} at 1 %)`);
    });
} finally {
  await browser.close().catch(() => {});
  await server.close();
}

const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

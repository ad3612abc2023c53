// make test-web: the browser build in a real, headless Chromium.
//
//   node web/test-web.mjs BUILD_WEB_DIR DESKTOP_VELKARO OUT_DIR
//   node web/test-web.mjs --first-frame N BUILD_WEB_DIR     (make bench-web)
//
// Serves BUILD_WEB_DIR on 127.0.0.1, drives Debian's chromium with puppeteer-core, and checks that the
// title is drawn (OUT_DIR/title.png), that a click on the start button starts a level, that keys move
// and turn the piece, that a save survives a reload, and that a seeded, scripted minute ends in the
// same state as the desktop program's --dump. Prints the download sizes (which it checks) and the
// time to the first frame (which it does not: a loaded machine is slower). --first-frame opens the
// title N times, each in a fresh browser context, and prints the medians of the time to the first
// frame beside the time until the runtime is ready (download, compile, files), which no game code
// takes part in. Chromium comes from PATH or $CHROMIUM; TEST_WEB_ONLY=REGEX runs only the checks it matches.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const firstFrameRuns = argv[0] === '--first-frame' ? Number(argv[1]) : 0;
const [webDir, desktop, outDir] = firstFrameRuns ? [argv[2], '', ''] : argv;
if (!webDir || (!firstFrameRuns && (!desktop || !outDir)) || (argv[0] === '--first-frame' && !(firstFrameRuns > 0))) {
  console.error('usage: node web/test-web.mjs BUILD_WEB_DIR DESKTOP_VELKARO OUT_DIR\n' +
    '       node web/test-web.mjs --first-frame N BUILD_WEB_DIR');
  process.exit(2);
}
if (outDir) fs.mkdirSync(outDir, { recursive: true });

const MB = 1024 * 1024;
// The page's budget until its sounds ship compressed (Ogg Vorbis): this round's new sounds and art took
// it past 6 MB.
const LIMITS = { wasm: 3 * MB, total: 6.5 * MB };
const MINUTE = 3600; // frames of the scripted minute
const SEED = 7;

// ---- the server: build/web, and the test's own files under /test/ --------------------------------
const testFiles = new Map();
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname).replace(/^\/+/, '');
  let body = testFiles.get(url.pathname);
  if (body === undefined) {
    const file = path.resolve(webDir, rel);
    if (!file.startsWith(path.resolve(webDir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    body = fs.readFileSync(file);
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(rel)] || 'application/octet-stream',
    'Cache-Control': 'no-store' });
  res.end(body);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- the browser ------------------------------------------------------------------------------------
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps web installs it; CHROMIUM=... names another)');
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  `--user-data-dir=${profile}`, '--window-size=540,1170', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true,
  defaultViewport: { width: 540, height: 1170 }, protocolTimeout: 240000 });

// ---- helpers ----------------------------------------------------------------------------------------
const results = [];
const only = process.env.TEST_WEB_ONLY ? new RegExp(process.env.TEST_WEB_ONLY) : null; // while working on one
async function check(name, fn) {
  if (only && !only.test(name)) return;
  const t0 = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (err) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${err && err.stack ? err.stack : err}`);
  }
}
function assert(cond, what) { if (!cond) throw new Error(what); }
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Each page opens in a browser context of its own, so that no save of another check reaches it; the
// reload check reloads within one.
// The page's browser speaks `languages` (navigator.languages): Chinese unless a check asks otherwise, so
// that the game matches the desktop's runs in the tests' C locale.
async function openPage(query, languages = ['zh-CN', 'zh']) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument((langs) => {
    Object.defineProperty(navigator, 'languages', { get: () => langs });
    Object.defineProperty(navigator, 'language', { get: () => langs[0] });
  }, languages);
  page.on('console', (m) => { if (m.type() === 'error') console.log(`  page: ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
  await waitFor(page, 'the first frame', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
  firstFrames.push(await page.evaluate(() => [Module.velkaroFirstFrame, Module.velkaroRuntimeReady]));
  return page;
}
async function waitFor(page, what, fn, timeout = 15000, arg) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  } catch (e) {
    throw new Error(`waited ${timeout / 1000} s for ${what}`);
  }
}
const dump = (page) => page.evaluate(() => Module.velkaroDump());
async function clickWidget(page, widget) {
  const at = await page.evaluate((w) => Module.velkaroWidgetCenter(w), widget);
  assert(at, `no shown widget ${widget}`);
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + at.x * box.width, box.y + at.y * box.height);
}
// Presses and releases a key, meant to be shorter than the game's key repeat (a move every 0.1 s while
// held), and waits until the game has stepped past it. On a busy machine a frame may run several
// steps, so the game may see the key held longer: the most moves it may make in the frames it saw.
async function tap(page, key) {
  const before = (await dump(page)).frame;
  await page.keyboard.press(key, { delay: 30 });
  return await settle(page, before);
}
async function settle(page, before) {
  const upSeen = (await dump(page)).frame;
  await waitFor(page, 'a few steps more', (f) => Module.velkaroDump().frame > f + 4, 5000, upSeen);
  return 1 + Math.floor((upSeen - before) / 6);
}
function assertMoved(what, from, to, most) {
  const moved = Math.abs(to - from);
  assert(moved >= 1 && moved <= most, `${what}: column ${from} became ${to} (at most ${most} moves held)`);
}
// The page as another tab or a locked phone makes it: hidden, then shown again.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
async function startLevel(page) {
  await clickWidget(page, 'LoginUI/bg/startBtn');
  await waitFor(page, 'a piece on the board', () => {
    const d = Module.velkaroDump();
    return d.piece && d.screens.some((s) => s.name === 'MainUI' && s.shown);
  });
}

// ---- the checks -------------------------------------------------------------------------------------
const firstFrames = []; // [first frame, runtime ready], ms from the start of each page opened
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function reportFirstFrames() {
  const ff = firstFrames.map((f) => f[0]), ready = firstFrames.map((f) => f[1]);
  console.log(`  first frame after ${ff.map(Math.round).join(', ')} ms: median ${Math.round(median(ff))} ms ` +
    `(runtime ready: median ${Math.round(median(ready))} ms)`);
}
if (firstFrameRuns) {
  for (let i = 0; i < firstFrameRuns; ++i) await (await openPage(`?seed=${SEED}`)).browserContext().close();
  reportFirstFrames();
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(0);
}
await check('download sizes', async () => {
  const size = (f) => fs.statSync(path.join(webDir, f)).size;
  const files = fs.readdirSync(webDir).filter((f) => fs.statSync(path.join(webDir, f)).isFile());
  const total = files.reduce((n, f) => n + size(f), 0);
  for (const f of files.sort()) console.log(`  ${f.padEnd(14)} ${(size(f) / MB).toFixed(2)} MB`);
  console.log(`  ${'all'.padEnd(14)} ${(total / MB).toFixed(2)} MB`);
  assert(size('velkaro.wasm') <= LIMITS.wasm, `velkaro.wasm is over ${LIMITS.wasm / MB} MB`);
  assert(total <= LIMITS.total, `the page's files are over ${LIMITS.total / MB} MB`);
});

await check('the title is drawn, and a click on the start button starts a level', async () => {
  const page = await openPage(`?seed=${SEED}`);
  await sleep(1000); // the title's entrance animation
  const d = await dump(page);
  assert(d.screens.some((s) => s.name === 'LoginUI' && s.shown), 'the title screen is not shown');
  assert(d.piece === null, 'a piece is falling on the title screen');
  await page.screenshot({ path: path.join(outDir, 'title.png') });
  await startLevel(page);
  await page.screenshot({ path: path.join(outDir, 'level.png') });
  await page.browserContext().close();
});

await check('in a browser that speaks en-US the page and the game speak English, on a phone too', async () => {
  const page = await openPage(`?seed=${SEED}`, ['en-US', 'en']);
  assert(await page.evaluate(() => document.documentElement.lang) === 'en', 'the page is not marked English');
  assert(await page.evaluate(() => document.getElementById('status').textContent) === 'Loading…',
    'the loading text is not English');
  await sleep(1000);
  let d = await dump(page);
  assert(d.language === 'en', `the game speaks ${d.language}`);
  const cjk = /[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]/;
  const chinese = (dd) => dd.screens.flatMap((sc) => Object.entries(sc.texts)
    .filter(([k, v]) => !k.includes('language/zh/') && cjk.test(v)).map(([k, v]) => `${sc.name}/${k}: ${v}`));
  assert(chinese(d).length === 0, `Chinese on the English title: ${chinese(d).join('; ')}`);
  await page.screenshot({ path: path.join(outDir, 'title-en.png') });
  await page.setViewport({ width: 390, height: 844 });
  await sleep(300);
  await page.screenshot({ path: path.join(outDir, 'title-en-390x844.png') });
  await startLevel(page);
  await clickWidget(page, 'MainUI/right/btnStop');
  await waitFor(page, 'the pause panel', () => Module.velkaroDump().flow.pausedBy.includes('panel'));
  d = await dump(page);
  assert(chinese(d).length === 0, `Chinese on the English pause panel: ${chinese(d).join('; ')}`);
  await page.screenshot({ path: path.join(outDir, 'pause-en-390x844.png') });
  // The picker turns the page's game to Chinese at once, the paused level where it was.
  await clickWidget(page, 'MainUI/bg/language/zh');
  await waitFor(page, 'Chinese', () => Module.velkaroDump().language === 'zh');
  const after = await dump(page);
  assert(JSON.stringify(after.board) === JSON.stringify(d.board), 'the board moved as the language changed');
  assert(after.screens.find((sc) => sc.name === 'MainUI').texts['bg/content/title'] === '暂停', 'the panel is not Chinese');
  await page.browserContext().close();
});

await check('the quit button ends the game and the page says so', async () => {
  const page = await openPage(`?seed=${SEED}`);
  await clickWidget(page, 'LoginUI/bg/quitBtn');
  await waitFor(page, 'the quit notice', () => document.getElementById('loading').classList.contains('ended'));
  assert((await dump(page)).saved, 'quitting stored no record');
  await page.browserContext().close();
});

await check('arrow keys and space move and turn the piece', async () => {
  const page = await openPage(`?seed=${SEED}`);
  await startLevel(page);
  const a = (await dump(page)).piece;
  const most = await tap(page, 'ArrowLeft');
  const b = (await dump(page)).piece;
  assert(b.col < a.col, `left: column ${a.col} became ${b.col}`);
  assertMoved('left', a.col, b.col, most);
  const most2 = await tap(page, 'ArrowRight');
  const c = (await dump(page)).piece;
  assert(c.col > b.col, `right: column ${b.col} became ${c.col}`);
  assertMoved('right', b.col, c.col, most2);
  await tap(page, 'Space');
  const d = (await dump(page)).piece;
  assert(JSON.stringify(d.shape) !== JSON.stringify(c.shape), `space did not turn ${JSON.stringify(c.shape)}`);
  await tap(page, 'ArrowUp');
  const e = (await dump(page)).piece;
  assert(JSON.stringify(e.shape) !== JSON.stringify(d.shape), `up did not turn ${JSON.stringify(d.shape)}`);
  await page.browserContext().close();
});

await check('a finger on the on-screen buttons moves and turns the piece', async () => {
  const page = await openPage(`?seed=${SEED}`);
  await page.setViewport({ width: 540, height: 1170, hasTouch: true, isMobile: true });
  await waitFor(page, 'the title after the switch to touch', () => Module.velkaroWidgetCenter('LoginUI/bg/startBtn'));
  const touch = async (widget, holdMs) => {
    const at = await page.evaluate((w) => Module.velkaroWidgetCenter(w), widget);
    assert(at, `no shown widget ${widget}`);
    const box = await (await page.$('#canvas')).boundingBox();
    const x = box.x + at.x * box.width, y = box.y + at.y * box.height;
    const before = (await dump(page)).frame;
    const t = await page.touchscreen.touchStart(x, y);
    await sleep(holdMs);
    await t.end();
    return await settle(page, before);
  };
  await touch('LoginUI/bg/startBtn', 30);
  await waitFor(page, 'a piece on the board after the tap', () => Module.velkaroDump().piece);
  const a = (await dump(page)).piece;
  const most = await touch('ControllerUI/left', 30);
  const b = (await dump(page)).piece;
  assert(b.col < a.col, `a tap on left: column ${a.col} became ${b.col}`);
  assertMoved('a tap on left', a.col, b.col, most);
  await touch('ControllerUI/rotate', 30);
  const c = (await dump(page)).piece;
  assert(JSON.stringify(c.shape) !== JSON.stringify(b.shape), 'a tap on rotate did not turn the piece');
  await touch('ControllerUI/right', 700); // held: the button repeats
  const d = (await dump(page)).piece;
  assert(d.col >= c.col + 2, `holding right: column ${c.col} became ${d.col}`);
  await page.browserContext().close();
});

await check('a hidden page holds still under its pause panel and saves, and the save survives a reload', async () => {
  const page = await openPage(`?seed=${SEED}`);
  await startLevel(page);
  const gold = (await dump(page)).player.gold;
  const syncs = await page.evaluate(() => Module.velkaroSyncs);
  await tap(page, 'KeyQ'); // the tester's 250 gold, stored as it is given
  assert((await dump(page)).player.gold === gold + 250, 'Q gave no gold');
  // Hiding the page saves too, as minimising the window does (what changed is already stored).
  await setHidden(page, true);
  await waitFor(page, 'the save to reach the browser storage', (n) => Module.velkaroSyncs > n, 10000, syncs);
  const paused = await dump(page);
  await sleep(1500);
  const still = await dump(page);
  assert(still.frame === paused.frame && still.piece.row === paused.piece.row, 'the hidden page goes on playing');
  await setHidden(page, false);
  await waitFor(page, 'the game to go on once the page shows again', (f) => Module.velkaroDump().frame > f + 30, 5000, still.frame);
  // The level waits under its pause panel for the player, as after a minimised window.
  const back = await dump(page);
  assert(JSON.stringify(back.flow.pausedBy) === '["panel"]', `back on the page the level is held by ${JSON.stringify(back.flow.pausedBy)}`);
  assert(back.piece.row === paused.piece.row, 'the level went on while its pause panel was open');
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the first frame after the reload', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
  const after = await dump(page);
  assert(after.saved && after.saved.Gold === gold + 250, `after the reload the record is ${JSON.stringify(after.saved)}`);
  assert(after.player.gold === gold + 250, `after the reload the player has ${after.player.gold} gold`);
  await page.browserContext().close();
});

// A level won is kept as the player goes on: 下一关 stores it at once, so a reload straight after it, or
// the tab closed within a second, finds level 2 and the gold (the browser's asynchronous storage alone
// does not finish in time).
async function winLevelOneAndGoOn(page) {
  await waitFor(page, 'the computer player to win level 1', () =>
    Module.velkaroDump().screens.some((s) => s.name === 'WinUI' && s.shown), 120000);
  await sleep(700); // the panel slides in
  const won = await dump(page);
  assert(won.player.level === 1, `the victory is at level ${won.player.level}`);
  await clickWidget(page, 'WinUI/bg/btnNext');
  await waitFor(page, 'level 2 to start', () => Module.velkaroDump().player.level === 2, 5000);
  return won.player.gold + won.player.sumGold;
}
async function assertAtLevelTwo(page, gold, after) {
  const d = await dump(page);
  assert(d.saved && d.saved.Level === 2 && d.saved.Gold === gold, `${after} the record is ${JSON.stringify(d.saved)}`);
  assert(d.player.level === 2 && d.player.gold === gold, `${after} the player is at level ${d.player.level} ` +
    `with ${d.player.gold} gold, not level 2 with ${gold}`);
}
await check('a level won, then 下一关 and a reload at once: the page is at level 2 with the gold', async () => {
  const page = await openPage('?seed=1&start&autoplay');
  const gold = await winLevelOneAndGoOn(page);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the first frame after the reload', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
  await assertAtLevelTwo(page, gold, 'after the reload');
  await page.browserContext().close();
});
await check('a level won, then 下一关 and the tab closed within a second: level 2 with the gold', async () => {
  const page = await openPage('?seed=1&start&autoplay');
  const context = page.browserContext();
  const gold = await winLevelOneAndGoOn(page);
  await page.close();
  const again = await context.newPage();
  await again.goto(`${origin}/?seed=1`, { waitUntil: 'load' });
  await waitFor(again, 'the first frame in a new tab', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
  await assertAtLevelTwo(again, gold, 'in a new tab');
  await context.close();
});
await check('a second tab of the game says it is open in another and does not start', async () => {
  const page = await openPage(`?seed=${SEED}`);
  const second = await page.browserContext().newPage();
  await second.goto(`${origin}/?seed=${SEED}`, { waitUntil: 'load' });
  await waitFor(second, 'the notice of the other tab', () => document.getElementById('status').textContent.includes('另一个标签页'), 15000);
  assert(!(await second.evaluate(() => Module.velkaroFirstFrame > 0)), 'the second tab started the game');
  await page.browserContext().close();
});

await check(`a seeded, scripted minute ends as the desktop's --dump`, async () => {
  // The script: a minute of the computer player, recorded by the desktop program.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-web-'));
  const script = path.join(tmp, 'minute.txt');
  const run = (extra) => execFileSync(desktop, ['--headless', '--seed', String(SEED), '--start', '--frames',
    String(MINUTE), '--data-dir', fs.mkdtempSync(path.join(tmp, 'd')), ...extra], { stdio: ['ignore', 'pipe', 'pipe'] });
  run(['--autoplay', '--record', script]);
  const want = JSON.parse(run(['--input', script, '--dump', '-']).toString());
  testFiles.set('/test/minute.txt', fs.readFileSync(script));

  const page = await openPage(`?seed=${SEED}&start&frames=${MINUTE}&input=/test/minute.txt`);
  await waitFor(page, 'the end of the minute', (n) => Module.velkaroDump().frame >= n, 300000, MINUTE);
  const got = await dump(page);
  await page.screenshot({ path: path.join(outDir, 'minute.png') });
  await page.browserContext().close();
  fs.writeFileSync(path.join(outDir, 'minute-page.json'), JSON.stringify(got, null, 2));
  fs.writeFileSync(path.join(outDir, 'minute-desktop.json'), JSON.stringify(want, null, 2));
  const differ = ['frame', 'board', 'piece', 'player', 'boss'].filter((k) => JSON.stringify(got[k]) !== JSON.stringify(want[k]));
  console.log(`  frame ${got.frame}: score ${got.player.score}, boss hp ${got.boss ? got.boss.hp : '-'}; ` +
    `dumps in ${outDir}/minute-{page,desktop}.json`);
  assert(differ.length === 0, `the page and the desktop differ in ${differ.join(', ')}`);
});

// Every page opened above started from nothing (a browser context of its own).
reportFirstFrames();

await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
const failed = results.filter((r) => !r.ok).length;
console.log(`test-web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

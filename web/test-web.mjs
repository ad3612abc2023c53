// make test-web: the browser build in a real, headless Chromium.
//
//   node web/test-web.mjs BUILD_WEB_DIR DESKTOP_VELKARO OUT_DIR
//   node web/test-web.mjs --first-frame N BUILD_WEB_DIR [REFERENCE_WEB_DIR]     (make bench-web)
//
// Serves BUILD_WEB_DIR on 127.0.0.1 as a static host does (a file's .gz beside it sent compressed),
// drives Debian's chromium with puppeteer-core, and checks that the title is drawn (OUT_DIR/title.png),
// that a click on the start button starts a level, that keys move and turn the piece, that a save
// survives a reload, that a seeded, scripted minute ends in the same state as the desktop program's
// --dump, that the page installs and plays offline and a new build replaces the old, that a phone held
// sideways shows the whole game (OUT_DIR/landscape.png), and that a save file travels from the page to
// the desktop game and back. Prints the download sizes (which it checks) and the time to the first
// frame (which it does not: a loaded machine is slower). --first-frame opens the title N times, each in
// a fresh browser context, and prints the medians of the time to the first frame beside the time until
// the runtime is ready (download, compile, files), which no game code takes part in: on the open
// link, beside REFERENCE_WEB_DIR's page in the same rounds when given (web/build-reference builds
// another commit's), and on an emulated phone link (9 Mbit/s, 150 ms round trips); then the still title's
// CPU across Chromium's processes beside a blank page's, in the same rounds. Chromium comes from
// PATH or $CHROMIUM; TEST_WEB_ONLY=REGEX runs only the checks it matches.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const argv = process.argv.slice(2);
const firstFrameRuns = argv[0] === '--first-frame' ? Number(argv[1]) : 0;
const [webDir, desktop, outDir] = firstFrameRuns ? [argv[2], '', ''] : argv;
const referenceDir = firstFrameRuns ? argv[3] || '' : '';
if (!webDir || (!firstFrameRuns && (!desktop || !outDir)) || (argv[0] === '--first-frame' && !(firstFrameRuns > 0))) {
  console.error('usage: node web/test-web.mjs BUILD_WEB_DIR DESKTOP_VELKARO OUT_DIR\n' +
    '       node web/test-web.mjs --first-frame N BUILD_WEB_DIR [REFERENCE_WEB_DIR]');
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
if (outDir) fs.mkdirSync(outDir, { recursive: true });

const MB = 1024 * 1024;
// What a player downloads: every file of the page as served (compressed), the raw wasm compiled, and
// every file as stored (what a host without compression sends, and the service worker's cache holds).
const LIMITS = { wasm: 2.5 * MB, served: 1.5 * MB, total: 5 * MB };
// A phone's link for the first frame's benchmark, as puppeteer emulates it.
const PHONE_LINK = { download: 9e6 / 8, upload: 9e6 / 8, latency: 150 };
const MINUTE = 3600; // frames of the scripted minute
const SEED = 7;

// ---- the server: a static host of build/web (or another folder put in its place), its .gz files sent
// compressed to a browser that takes them, and the test's own files under /test/ -----------------------
const testFiles = new Map();
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };
const site = { root: webDir, down: false }; // down: the network is gone (every request fails)
function makeServer(root) {
  return http.createServer((req, res) => {
    if (site.down && root === null) {
      req.socket.destroy();
      return;
    }
    const dir = root === null ? site.root : root;
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname).replace(/^\/+/, '');
    let body = testFiles.get(url.pathname);
    const headers = { 'Content-Type': types[path.extname(rel)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (body === undefined) {
      const file = path.resolve(dir, rel);
      if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404).end();
        return;
      }
      const gz = file + '.gz';
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(gz)) {
        body = fs.readFileSync(gz);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      } else {
        body = fs.readFileSync(file);
      }
    }
    res.writeHead(200, headers);
    res.end(body);
  });
}
async function listen(server) {
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return `http://127.0.0.1:${server.address().port}`;
}
const server = makeServer(null);
const origin = await listen(server);
const referenceServer = referenceDir ? makeServer(referenceDir) : null;
const referenceOrigin = referenceServer ? await listen(referenceServer) : '';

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
// The CPU time of the browser and every process under it over `seconds`, in % of one core (from /proc).
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;
function chromiumTicks() {
  const parent = new Map(), ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' '); // from the state on: ppid, ..., utime, stime
    parent.set(Number(pid), Number(f[1]));
    ticks.set(Number(pid), Number(f[11]) + Number(f[12]));
  }
  const ours = new Set([browser.process().pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, pp] of parent) {
      if (!ours.has(pid) && ours.has(pp)) {
        ours.add(pid);
        grew = true;
      }
    }
  }
  return new Map([...ours].map((pid) => [pid, ticks.get(pid) || 0]));
}
async function chromiumCpu(seconds) {
  const before = chromiumTicks();
  await sleep(seconds * 1000);
  let spent = 0;
  for (const [pid, t] of chromiumTicks()) if (before.has(pid)) spent += t - before.get(pid);
  return (100 * spent) / clockTicks / seconds;
}

// Each page opens in a browser context of its own, so that no save of another check reaches it; the
// reload check reloads within one.
// The page's browser speaks `languages` (navigator.languages): Chinese unless a check asks otherwise, so
// that the game matches the desktop's runs in the tests' C locale.
async function speaks(page, languages = ['zh-CN', 'zh']) {
  await page.evaluateOnNewDocument((langs) => {
    Object.defineProperty(navigator, 'languages', { get: () => langs });
    Object.defineProperty(navigator, 'language', { get: () => langs[0] });
  }, languages);
}
async function openPage(query, { at = origin, link = null, context = null, viewport = null, languages = ['zh-CN', 'zh'] } = {}) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  await speaks(page, languages);
  page.on('console', (m) => { if (m.type() === 'error' || process.env.TEST_WEB_CONSOLE) console.log(`  page: ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`  page error: ${e.stack || e.message}`));
  if (viewport) await page.setViewport(viewport);
  if (link) await page.emulateNetworkConditions(link);
  await page.goto(`${at}/${query}`, { waitUntil: 'load' });
  await waitFor(page, 'the first frame', () => window.Module && Module.velkaroFirstFrame > 0, link ? 60000 : 20000);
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
async function clickWidget(page, widget, { touch = false } = {}) {
  const at = await page.evaluate((w) => Module.velkaroWidgetCenter(w), widget);
  assert(at, `no shown widget ${widget}`);
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + at.x * box.width, y = box.y + at.y * box.height;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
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
function reportFirstFrames(label = '', frames = firstFrames) {
  const ff = frames.map((f) => f[0]), ready = frames.map((f) => f[1]);
  console.log(`  ${label}first frame after ${ff.map(Math.round).join(', ')} ms: median ${Math.round(median(ff))} ms ` +
    `(runtime ready: median ${Math.round(median(ready))} ms)`);
  return median(ff);
}
// The page's files as a player downloads them: each file's .gz where there is one (what the server
// sends), the plain file otherwise. The compressed copies themselves are no files of the page.
function pageSizes(dir) {
  const size = (f) => fs.statSync(path.join(dir, f)).size;
  const files = fs.readdirSync(dir).filter((f) => !f.endsWith('.gz') && fs.statSync(path.join(dir, f)).isFile()).sort();
  const rows = files.map((f) => ({ f, raw: size(f), served: fs.existsSync(path.join(dir, f + '.gz')) ? size(f + '.gz') : size(f) }));
  return { rows, raw: rows.reduce((n, r) => n + r.raw, 0), served: rows.reduce((n, r) => n + r.served, 0),
    wasm: size('velkaro.wasm') };
}
function printSizes(label, sizes) {
  console.log(`  ${label}`);
  for (const r of sizes.rows) console.log(`    ${r.f.padEnd(22)} ${(r.raw / MB).toFixed(2)} MiB, served ${(r.served / MB).toFixed(2)} MiB`);
  console.log(`    ${'all'.padEnd(22)} ${(sizes.raw / MB).toFixed(2)} MiB, served ${(sizes.served / MB).toFixed(2)} MiB`);
}
if (firstFrameRuns) {
  // Rounds side by side: this page and the reference one after the other in each round, so that both
  // see the same load of a shared machine.
  const mine = [], theirs = [], phone = [];
  const once = async (list, options) => {
    const page = await openPage(`?seed=${SEED}`, options);
    list.push(firstFrames[firstFrames.length - 1]);
    await page.browserContext().close();
  };
  for (let i = 0; i < firstFrameRuns; ++i) {
    await once(mine, {});
    if (referenceOrigin) await once(theirs, { at: referenceOrigin });
  }
  for (let i = 0; i < firstFrameRuns; ++i) await once(phone, { link: PHONE_LINK });
  // The still title's CPU across every Chromium process, beside a blank page in the same rounds.
  const still = { blank: [], mine: [], theirs: [] };
  const stillOnce = async (list, at) => {
    const page = at ? await openPage(`?seed=${SEED}`, { at }) : await (await browser.createBrowserContext()).newPage();
    if (at) await page.keyboard.press('m'); // music muted, as the title is measured on the desktop
    await sleep(3000);
    list.push(await chromiumCpu(5));
    await page.browserContext().close();
  };
  for (let i = 0; i < Math.min(firstFrameRuns, 5); ++i) {
    await stillOnce(still.blank, '');
    await stillOnce(still.mine, origin);
    if (referenceOrigin) await stillOnce(still.theirs, referenceOrigin);
  }
  printSizes(`this page (${webDir}):`, pageSizes(webDir));
  if (referenceDir) printSizes(`the reference page (${referenceDir}):`, pageSizes(referenceDir));
  const a = reportFirstFrames('open link, this page: ', mine);
  if (referenceOrigin) {
    const b = reportFirstFrames('open link, the reference: ', theirs);
    console.log(`  open link: this page's first frame takes ${(a / b).toFixed(2)}x the reference's (target: at most 1.2x)`);
  }
  const p = reportFirstFrames('9 Mbit/s, 150 ms round trips, this page: ', phone);
  console.log(`  phone link: ${(p / 1000).toFixed(2)} s to the first frame (target: at most 3 s)`);
  const pct = (xs) => `${xs.map((x) => x.toFixed(1)).join(', ')} %: median ${median(xs).toFixed(1)} %`;
  console.log(`  still title, music muted, CPU of all Chromium's processes (% of one core): this page ${pct(still.mine)}` +
    (referenceOrigin ? `; the reference ${pct(still.theirs)}` : '') + `; a blank page ${pct(still.blank)} (target: at most 2 %)`);
  await browser.close();
  server.close();
  if (referenceServer) referenceServer.close();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(0);
}
await check('download sizes', async () => {
  const sizes = pageSizes(webDir);
  printSizes('the page as served:', sizes);
  assert(sizes.wasm <= LIMITS.wasm, `velkaro.wasm is over ${LIMITS.wasm / MB} MiB`);
  assert(sizes.served <= LIMITS.served, `the page's files are over ${LIMITS.served / MB} MiB as served`);
  assert(sizes.raw <= LIMITS.total, `the page's files are over ${LIMITS.total / MB} MiB uncompressed`);
  for (const f of ['velkaro.wasm', 'velkaro.data', 'velkaro.js', 'index.html'])
    assert(fs.existsSync(path.join(webDir, f + '.gz')), `${f} has no compressed copy beside it`);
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
  const page = await openPage(`?seed=${SEED}`, { languages: ['en-US', 'en'] });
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
  // The page's own save panel speaks the game's language too.
  await clickWidget(page, 'LoginUI/bg/saveBtn');
  await waitFor(page, 'the save panel', () => !document.getElementById('panel').hidden, 5000);
  const labels = await page.evaluate(() => [...document.querySelectorAll('#panel button')].map((b) => b.textContent)
    .concat(document.getElementById('panel').getAttribute('aria-label')));
  assert(!labels.some((l) => cjk.test(l)), `Chinese on the English save panel: ${labels.join('; ')}`);
  await page.click('#close-panel');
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

await check('a phone held sideways shows the whole game at the full height, and the title offers no quit', async () => {
  const page = await openPage(`?seed=${SEED}`, { viewport: { width: 844, height: 390, hasTouch: true, isMobile: true } });
  await waitFor(page, 'the title', () => Module.velkaroWidgetCenter('LoginUI/bg/startBtn'));
  await sleep(1000); // the title's entrance animation
  const box = await (await page.$('#canvas')).boundingBox();
  await page.screenshot({ path: path.join(outDir, 'landscape.png') });
  assert(Math.abs(box.height - 390) < 1 && box.y >= 0, `the game is ${box.width} x ${box.height} at y ${box.y}`);
  assert(Math.abs(box.width - 390 * 540 / 1170) < 1, `the game is ${box.width} wide, not in its proportions`);
  assert(Math.abs(box.x + box.width / 2 - 422) < 1, `the game is not centred: it starts at x ${box.x}`);
  assert(await page.evaluate(() => Module.velkaroWidgetCenter('LoginUI/bg/quitBtn')) === null, 'the page offers to quit');
  assert(await page.evaluate(() => Module.velkaroWidgetCenter('LoginUI/bg/saveBtn')) !== null, 'no save button in its place');
  // The save panel opens from it, and fullscreen is offered there.
  await clickWidget(page, 'LoginUI/bg/saveBtn', { touch: true });
  await waitFor(page, 'the save panel', () => !document.getElementById('panel').hidden, 5000);
  assert(await page.evaluate(() => !document.getElementById('fullscreen').hidden), 'no fullscreen in the save panel');
  await page.click('#close-panel');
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
  await speaks(again);
  await again.goto(`${origin}/?seed=1`, { waitUntil: 'load' });
  await waitFor(again, 'the first frame in a new tab', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
  await assertAtLevelTwo(again, gold, 'in a new tab');
  await context.close();
});
await check('a second tab of the game says it is open in another and does not start', async () => {
  const page = await openPage(`?seed=${SEED}`);
  const second = await page.browserContext().newPage();
  await speaks(second);
  await second.goto(`${origin}/?seed=${SEED}`, { waitUntil: 'load' });
  await waitFor(second, 'the notice of the other tab', () => document.getElementById('status').textContent.includes('另一个标签页'), 15000);
  assert(!(await second.evaluate(() => Module.velkaroFirstFrame > 0)), 'the second tab started the game');
  await page.browserContext().close();
});

// The page's service worker has taken the page over and holds its build: `cache` names it.
async function offlineReady(page) {
  await waitFor(page, 'the service worker to take the page', () => navigator.serviceWorker.controller !== null, 30000);
  return await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('velkaro-')));
}

await check('Chromium finds the page installable in either language, and the manifest\'s icons load', async () => {
  // A manifest holds one language: the page names the one of the browser's, both the same app.
  for (const [languages, lang, name] of [[['zh-CN', 'zh'], 'zh-CN', '方块勇士'], [['en-US', 'en'], 'en', 'Velkaro']]) {
    // The browser's own profile: an incognito context is never installable.
    const page = await openPage(`?seed=${SEED}`, { context: browser.defaultBrowserContext(), languages });
    const cdp = await page.createCDPSession();
    let errors = [];
    for (let i = 0; i < 40; ++i) { // the manifest and its icons load after the page
      errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
      if (errors.length === 0) break;
      await sleep(250);
    }
    assert(errors.length === 0, `installability errors: ${JSON.stringify(errors)}`);
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const out = [];
      for (const icon of manifest.icons) {
        const r = await fetch(new URL(icon.src, location.href));
        const img = new Image();
        img.src = URL.createObjectURL(await r.blob());
        await img.decode();
        out.push({ src: icon.src, sizes: icon.sizes, purpose: icon.purpose, ok: r.ok, w: img.naturalWidth, h: img.naturalHeight });
      }
      const fav = document.querySelector('link[rel=icon]');
      return { out, manifest, favicon: fav && (await fetch(fav.href)).ok, label: document.getElementById('canvas').getAttribute('aria-label'),
        description: document.querySelector('meta[name=description]') && document.querySelector('meta[name=description]').content };
    });
    for (const i of icons.out) {
      assert(i.ok && i.w > 0, `icon ${i.src} does not load`);
      if (i.sizes !== 'any') assert(`${i.w}x${i.h}` === i.sizes, `icon ${i.src} is ${i.w}x${i.h}, not ${i.sizes}`);
    }
    for (const size of ['192x192', '512x512'])
      assert(icons.out.some((i) => i.sizes === size && i.purpose === 'any'), `no ${size} icon`);
    assert(icons.out.some((i) => i.purpose === 'maskable'), 'no maskable icon');
    assert(icons.manifest.short_name && icons.manifest.orientation === 'portrait', 'the manifest lacks its short name or orientation');
    assert(icons.favicon && icons.label && icons.description, `favicon ${icons.favicon}, canvas name ${icons.label}, description ${icons.description}`);
    assert(icons.manifest.lang === lang && icons.manifest.name === name && icons.manifest.short_name === name && icons.manifest.id === './',
      `the ${languages[0]} page's manifest: ${icons.manifest.lang} ${icons.manifest.name} / ${icons.manifest.short_name}, id ${icons.manifest.id}`);
    assert(lang !== 'en' || !/[\u2e80-\u9fff]/.test(icons.label + icons.description), `Chinese on the English page: ${icons.label}; ${icons.description}`);
    await page.evaluate(async () => { for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister(); });
    await page.close();
  }
});

await check('offline, a reload plays a level; a new build replaces the old one on the next load', async () => {
  // Build B: this build with a mark in its page and its script, finished as the build finishes its own.
  const second = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-second-build-'));
  fs.cpSync(webDir, second, { recursive: true, filter: (f) => !f.endsWith('.gz') });
  fs.appendFileSync(path.join(second, 'velkaro.js'), '\nModule.velkaroBuildMark = "second";\n');
  fs.writeFileSync(path.join(second, 'index.html'),
    fs.readFileSync(path.join(second, 'index.html'), 'utf8').replace('<title>', '<meta name="velkaro-build" content="second">\n<title>'));
  execFileSync(path.join(here, 'finish-page'), [second], { stdio: 'ignore' });
  try {
    const page = await openPage(`?seed=${SEED}`);
    const first = await offlineReady(page);
    assert(first.length === 1, `caches after the first load: ${first}`);
    // No network at all: the browser's offline mode, and a server that answers nothing.
    await page.setOfflineMode(true);
    site.down = true;
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame offline', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
    await startLevel(page);
    const a = (await dump(page)).piece;
    await waitFor(page, 'the piece to fall offline', (row) => Module.velkaroDump().piece && Module.velkaroDump().piece.row !== row, 10000, a.row);
    const most = await tap(page, 'ArrowLeft');
    assertMoved('offline, left', a.col, (await dump(page)).piece.col, most);
    await page.setOfflineMode(false);
    site.down = false;

    // The second build is served: the next load still runs the first (from its cache) while the new
    // worker takes the second in; the load after that runs the second, and the first's cache is gone.
    site.root = second;
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
    assert(await page.evaluate(() => Module.velkaroBuildMark === undefined), 'the first build\'s page ran the second build\'s script');
    await waitFor(page, 'the second build\'s cache to replace the first', async (old) => {
      const keys = (await caches.keys()).filter((k) => k.startsWith('velkaro-'));
      return keys.length === 1 && keys[0] !== old;
    }, 30000, first[0]);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame of the second build', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
    const mark = await page.evaluate(() => [document.querySelector('meta[name=velkaro-build]') !== null, Module.velkaroBuildMark]);
    assert(mark[0] && mark[1] === 'second', `after the update the page runs ${JSON.stringify(mark)}`);
    // And offline again, the second build from its own cache.
    await page.setOfflineMode(true);
    site.down = true;
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the second build offline', () => window.Module && Module.velkaroFirstFrame > 0, 20000);
    assert(await page.evaluate(() => Module.velkaroBuildMark) === 'second', 'offline, the second build is not the one kept');
    await page.browserContext().close();
  } finally {
    site.down = false;
    site.root = webDir;
    fs.rmSync(second, { recursive: true, force: true });
  }
});

// The record's members that travel in a save file: the level, gold, props and the controls' layout.
const TRAVELS = ['Level', 'Gold', 'Prop1', 'Prop2', 'Prop3', 'Prop4', 'SoldierLv', 'unlockList', 'leftPos_x', 'leftPos_y',
  'rightPos_x', 'rightPos_y', 'downPos_x', 'downPos_y', 'rotatePos_x', 'rotatePos_y', 'fastPos_x', 'fastPos_y'];
const same = (a, b) => TRAVELS.filter((k) => JSON.stringify(a[k]) !== JSON.stringify(b[k]));
// A save file given to the page's upload, as a player picks one.
async function upload(page, file) {
  await clickWidget(page, 'LoginUI/bg/saveBtn');
  await waitFor(page, 'the save panel', () => !document.getElementById('panel').hidden, 5000);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import-save')]);
  await chooser.accept([file]);
}

await check('a save file goes from the page to the desktop game and back, and a damaged one is refused', async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-save-'));
  // On the page: some progress, then the save panel's download.
  const page = await openPage(`?seed=${SEED}`);
  await startLevel(page);
  await tap(page, 'KeyQ'); // the tester's 250 gold
  await tap(page, 'KeyQ');
  await setHidden(page, true); // saved, as the player leaves
  await setHidden(page, false);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the title after the reload', () => window.Module && Module.velkaroWidgetCenter('LoginUI/bg/saveBtn'), 20000);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: tmp, browserContextId: page.browserContext().id });
  await clickWidget(page, 'LoginUI/bg/saveBtn');
  await waitFor(page, 'the save panel', () => !document.getElementById('panel').hidden, 5000);
  await page.click('#export-save');
  const exported = path.join(tmp, 'velkaro-save.json');
  for (let i = 0; i < 100 && !fs.existsSync(exported); ++i) await sleep(100);
  assert(fs.existsSync(exported), 'the export downloaded nothing');
  const fromPage = JSON.parse(fs.readFileSync(exported, 'utf8'));
  const onPage = (await dump(page)).saved;
  assert(fromPage['velkaro-save'] === 1 && same(fromPage.record, onPage).length === 0,
    `the page exported ${JSON.stringify(fromPage.record)} for its record ${JSON.stringify(onPage)}`);
  assert(onPage.Gold >= 500, `the page's record holds ${onPage.Gold} gold`);
  await page.browserContext().close();

  // The desktop game takes it (a fresh data folder: nothing to replace), plays on, exports.
  const desk = (extra, dataDir) => execFileSync(desktop, ['--headless', '--seed', String(SEED), '--data-dir', dataDir, ...extra],
    { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
  const dataDir = fs.mkdtempSync(path.join(tmp, 'desk'));
  const taken = JSON.parse(desk(['--import-save', exported, '--frames', '5', '--dump', '-'], dataDir));
  assert(same(fromPage.record, taken.saved).length === 0, `the desktop took ${JSON.stringify(taken.saved)}`);
  const back = path.join(tmp, 'from-desktop.json');
  desk(['--start', '--autoplay', '--frames', '1800', '--export-save', back], dataDir);
  const fromDesk = JSON.parse(fs.readFileSync(back, 'utf8'));
  assert(fromDesk.record.Gold !== fromPage.record.Gold || fromDesk.record.Level !== fromPage.record.Level ||
    JSON.stringify(fromDesk.record) !== JSON.stringify(fromPage.record), 'playing on the desktop changed nothing');

  // A damaged file: the desktop refuses it with one line and status 2, and keeps its progress.
  const damaged = path.join(tmp, 'damaged.json');
  const text = fs.readFileSync(back, 'utf8');
  fs.writeFileSync(damaged, text.slice(0, Math.floor(text.length / 2)));
  const before = fs.readFileSync(path.join(dataDir, 'prefs.json'));
  let status = 0, stderr = '';
  try { desk(['--import-save', damaged, '--frames', '5'], dataDir); } catch (e) { status = e.status; stderr = e.stderr.toString(); }
  assert(status === 2 && stderr.trim().split('\n').filter((l) => !/seed/.test(l)).length <= 1 && /damaged\.json/.test(stderr),
    `the desktop took a damaged file: status ${status}, ${stderr}`);
  assert(fs.readFileSync(path.join(dataDir, 'prefs.json')).equals(before), 'the refused file changed the desktop\'s store');

  // Back into a fresh page: taken at once (no progress to replace); the same level, gold, props, layout.
  const fresh = await openPage(`?seed=${SEED}`);
  await upload(fresh, back);
  await waitFor(fresh, 'the upload to be taken', () => Module.velkaroDump().saved !== null, 10000);
  const took = (await dump(fresh)).saved;
  assert(same(fromDesk.record, took).length === 0, `the page took ${JSON.stringify(took)} for ${JSON.stringify(fromDesk.record)}`);
  // On the page too a damaged file changes nothing; a good one replaces progress only after a yes.
  await upload(fresh, damaged);
  await sleep(500);
  let d = await dump(fresh);
  assert(JSON.stringify(d.saved) === JSON.stringify(took), 'the page took a damaged file');
  assert(!d.screens.some((x) => x.name === 'MsgUI' && x.shown), 'a damaged file asked to replace progress');
  await upload(fresh, exported);
  await waitFor(fresh, 'the confirm dialog', () => Module.velkaroDump().screens.some((x) => x.name === 'MsgUI' && x.shown), 5000);
  d = await dump(fresh);
  assert(JSON.stringify(d.saved) === JSON.stringify(took), 'progress was replaced before the player said yes');
  await clickWidget(fresh, 'MsgUI/bg/content/okBtn');
  await waitFor(fresh, 'the page\'s first save to come back', (gold) => Module.velkaroDump().saved.Gold === gold, 5000, fromPage.record.Gold);
  assert(same(fromPage.record, (await dump(fresh)).saved).length === 0, 'the yes did not take the file');
  await fresh.browserContext().close();
  fs.rmSync(tmp, { recursive: true, force: true });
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

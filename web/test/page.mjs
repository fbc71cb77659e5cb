// The web page in headless Chromium, as a desktop player goes through it: the page loads with no
// console error, the privacy notice is on screen (its button's pixels match the native build's
// picture of the same moment), a tap accepts it (and asks for fullscreen held sideways) and the menu
// appears, drawn through WebGL; a level starts and the car drives off on the keys, a hit vibrates,
// the screen is kept awake and asked again when the tab comes back; the GPU context lost and given
// back; after a reload the notice stays away and the menu shows the same cash. Then the page's
// faults: IndexedDB refused, a tiny window, no sound. Also measures what the page downloads as
// served, the time to its first drawn frame, frame times (the first level as a player drives it; the
// busiest level, the last, as the demo drives it, against the native build) and the tab's memory.
//
//   node page.mjs --page DIR --native ROADRULES --content DIR --work DIR [--chromium PATH]
//                 [--native-release ROADRULES --source DIR]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { servePage } from './lib.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const width = 1280, height = 720;
const work = args.work;
fs.mkdirSync(work, { recursive: true });

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- where things are, from the native build at the same screen size --------------------------
const ids = ['accept', 'play', 'selectButton', 'careerButton', 'level0', 'startButton', 'homeCash'];
const rectScript = path.join(work, 'rects.play');
const noticePicture = path.join(work, 'native-notice.png');
fs.writeFileSync(rectScript, [
  `screen ${width}x${height}`, 'boot', 'wait 0.5', `screenshot ${noticePicture}`, 'load Splash', 'rect #accept',
  'load MainMenu', ...ids.slice(1).map((id) => `rect #${id}`), 'load GamePlay', 'rect #brakePedal', 'rect #resumeButton', ''].join('\n'));
const rectText = execFileSync(args.native, ['--content', args.content, 'run', rectScript], { encoding: 'utf8' });
const rects = {};
for (const line of rectText.split('\n')) {
  const m = line.match(/^rect #(\S+) (-?\d+) (-?\d+) (\d+) (\d+)/);
  if (m) rects[m[1]] = { x: +m[2], y: +m[3], w: +m[4], h: +m[5] };
}
for (const id of [...ids, 'brakePedal', 'resumeButton']) if (!rects[id]) throw new Error(`no rectangle for #${id} in: ${rectText}`);
const clipOf = (id) => ({ x: rects[id].x, y: rects[id].y, width: rects[id].w, height: rects[id].h });
const centre = (id) => ({ x: rects[id].x + rects[id].w / 2, y: rects[id].y + rects[id].h / 2 });

// --- the page, served from 127.0.0.1 as the README says ------------------------------------------
const served = await servePage(args.page);
const url = served.url;

const launchArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await chromium.launch({ executablePath: args.chromium, headless: true, args: launchArgs });

async function openPage(context, problems) {
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  return page;
}
async function firstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.roadrules && Module.roadrules.firstFrameAt !== null,
                             null, { timeout });
  return page.evaluate(() => Module.roadrules.firstFrameAt);
}

// Mean colour of a rectangle of a PNG (a page screenshot or the native picture), decoded by the
// browser itself.
const decoder = await browser.newPage();
async function meanColour(png, r) {
  return decoder.evaluate(async ({ data, r }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(r.x, r.y, r.w, r.h).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += px[i + k];
    return sum.map((s) => s / (px.length / 4));
  }, { data: png.toString('base64'), r });
}
const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
async function pixels(page, id) { return meanColour(await page.screenshot(), rects[id]); }
const green = (c) => c[1] > 120 && c[1] > c[0] && c[1] > c[2];

// A full-screen test ad has a striped yellow frame down its left edge (the ad at 16:9, centred);
// a player closes it with the X in the top-right corner (48 dp square, 16 dp from the edges, the
// screen 800 dp wide).
async function closeAd(page) {
  const shot = await page.screenshot();
  const yellow = await decoder.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const adWidth = Math.min(img.width, (img.height * 16) / 9);
    const px = g.getImageData(Math.round((img.width - adWidth) / 2 + (14 * adWidth) / 1280), 0, 1, img.height).data;
    let count = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] > 200 && px[i + 1] > 150 && px[i + 2] < 100) count++;
    return count;
  }, shot.toString('base64'));
  if (yellow < 40) return false;
  const side = 48 * width / 800, margin = 16 * width / 800;
  await page.mouse.click(width - margin - side / 2, margin + side / 2);
  await sleep(500);
  return true;
}
// A finger held, through the DevTools protocol (one session a page: it keeps the fingers down).
const touchSessions = new WeakMap();
async function cdpTouch(page, type, points) {
  if (!touchSessions.has(page)) touchSessions.set(page, await page.context().newCDPSession(page));
  await touchSessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })) });
}
async function tap(page, id) {
  const at = centre(id);
  await page.touchscreen.tap(at.x, at.y);
}

const nativeNotice = fs.readFileSync(noticePicture);
const noticeColour = await meanColour(nativeNotice, rects.accept);
const figures = {};

// --- a player's first visit ----------------------------------------------------------------------
const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true });
// The phone's own features, there and recording what the page asks of them; the tab hidden and
// shown again on the test's word (the browser lets go of a wake lock when a tab is hidden).
await context.addInitScript(() => {
  const asked = window.__asked = { wakeLocks: 0, vibrations: [], fullscreen: 0, orientation: [] };
  let lastLock = null;
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request(type) {
    asked.wakeLocks++;
    const listeners = [];
    const lock = { type, released: false, addEventListener(t, f) { if (t === 'release') listeners.push(f); },
                   release() { if (!lock.released) { lock.released = true; listeners.forEach((f) => f()); } return Promise.resolve(); } };
    lastLock = lock;
    return Promise.resolve(lock);
  } } });
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (ms) => { asked.vibrations.push(ms); return true; } });
  Element.prototype.requestFullscreen = function () { asked.fullscreen++; return Promise.resolve(); };
  if (screen.orientation) screen.orientation.lock = (o) => { asked.orientation.push(o); return Promise.resolve(); };
  let hidden = false;
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  window.__setHidden = (h) => {
    hidden = h;
    if (h && lastLock) lastLock.release();
    document.dispatchEvent(new Event('visibilitychange'));
  };
});
const problems = [];
served.sent.bytes = 0;
let page = await openPage(context, problems);
await page.goto(url);
figures.firstFrameMs = await firstFrame(page);
await sleep(1200);
const atNotice = await pixels(page, 'accept');
check(distance(atNotice, noticeColour) < 24, 'the privacy notice is on screen',
      `button pixels ${atNotice.map(Math.round)} vs native ${noticeColour.map(Math.round)}`);
await page.screenshot({ path: path.join(work, 'notice.png') });

await tap(page, 'accept');
await sleep(2600);
const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
check(sound === 'running', 'the sound starts with the first tap', `audio context ${sound}`);
const askedAtTap = await page.evaluate(() => window.__asked);
check(askedAtTap.fullscreen === 1 && askedAtTap.orientation.join() === 'landscape',
      'the first tap fills the screen and holds it sideways where the browser allows', JSON.stringify(askedAtTap));
check(await page.evaluate(() => { const c = document.getElementById('canvas'); return !!c.getContext('webgl') && !c.getContext('2d'); }),
      'the page draws through WebGL');
for (let i = 0; i < 3 && await closeAd(page); i++);
await sleep(300);
const menuPlay = await pixels(page, 'play');
check(green(menuPlay), 'a tap accepts the notice and the menu appears', `Play button ${menuPlay.map(Math.round)}`);
const cashBefore = await page.screenshot({ clip: clipOf('homeCash') });
await page.screenshot({ path: path.join(work, 'menu.png') });

for (const id of ['play', 'selectButton', 'careerButton', 'level0', 'startButton']) {
  await tap(page, id);
  await sleep(700);
  await closeAd(page);
}
await sleep(4000);
await closeAd(page);
await sleep(7500);   // the level's opening panel
await page.keyboard.press('Enter');   // the engine
await sleep(500);
// Off the road's middle into the cone at its edge: a hit, felt as a vibration. (Steered left for
// about half a second once the car has gathered speed; from 0.4 s to 0.55 s after 1.3 s to 1.7 s
// of throttle all hit it.)
await page.keyboard.down('ArrowUp');
await sleep(1500);
await page.keyboard.down('ArrowLeft');
await sleep(480);
await page.keyboard.up('ArrowLeft');
await sleep(300);
const driving = await page.screenshot({ path: path.join(work, 'level.png') });
await sleep(500);
const later = await page.screenshot({ path: path.join(work, 'level-later.png') });
// The camera follows the car: when it drives, the city moves under it.
const changedPixels = (a, b) => decoder.evaluate(async ({ a, b }) => {
  const load = async (d) => { const i = new Image(); i.src = 'data:image/png;base64,' + d; await i.decode(); return i; };
  const [x, y] = [await load(a), await load(b)];
  const read = (img) => { const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0); return g.getImageData(0, 0, c.width, c.height).data; };
  const [p, q] = [read(x), read(y)];
  let changed = 0;
  for (let i = 0; i < p.length; i += 4)
    if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 40) changed++;
  return changed;
}, { a: a.toString('base64'), b: b.toString('base64') });
const moved = await changedPixels(driving, later);
check(moved > 2000, 'a level starts and the car drives on the keys', `${moved} pixels changed`);

// Frame times while driving the level, the game's own work per frame.
await page.evaluate(() => { window.__frameMark = Module.roadrules.frameCount(); });
await sleep(4000);
await page.keyboard.up('ArrowUp');
const askedInLevel = await page.evaluate(() => window.__asked);
check(askedInLevel.vibrations.length > 0, 'a hit vibrates the phone (Rumble on)', JSON.stringify(askedInLevel.vibrations));
check(askedInLevel.wakeLocks >= 1 && await page.evaluate(() => Module.roadrules.screenKeptOn()),
      'the screen is kept awake while a level is driven', `${askedInLevel.wakeLocks} wake locks asked for`);
await page.evaluate(() => window.__setHidden(true));
await sleep(300);
check(!(await page.evaluate(() => Module.roadrules.screenKeptOn())), 'a hidden tab has no wake lock');
await page.evaluate(() => window.__setHidden(false));
await sleep(500);
const locksAfterReturn = await page.evaluate(() => window.__asked.wakeLocks);
check(locksAfterReturn === askedInLevel.wakeLocks + 1 && await page.evaluate(() => Module.roadrules.screenKeptOn()),
      'the wake lock is asked for again when the tab comes back', `${askedInLevel.wakeLocks} -> ${locksAfterReturn}`);
const frameTimes = await page.evaluate(() => Module.roadrules.frameTimes().slice(-(Module.roadrules.frameCount() - window.__frameMark)));
frameTimes.sort((a, b) => a - b);
figures.levelFrameMedianMs = frameTimes[Math.floor(frameTimes.length / 2)];
figures.levelFrameP95Ms = frameTimes[Math.floor(frameTimes.length * 0.95)];
figures.levelFrames = frameTimes.length;
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
figures.jsHeapMB = metrics.JSHeapTotalSize / 1048576;
figures.wasmMemoryMB = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0) / 1048576).catch(() => 0);
// The tab's own process: the renderer with the most resident memory (the decoding page is small).
// Some machines keep the renderers out of the browser's process list, or out of reach in /proc:
// there the memory figures are missing and the run says why.
const processes = (await (await browser.newBrowserCDPSession()).send('SystemInfo.getProcessInfo')).processInfo;
const residentMB = (pid) => {
  try {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/);
    return status ? +status[1] / 1024 : 0;
  } catch {
    return 0;
  }
};
const renderers = processes.filter((p) => p.type === 'renderer')
  .map((p) => ({ id: p.id, residentMB: residentMB(p.id) })).filter((p) => p.residentMB > 0)
  .sort((a, b) => b.residentMB - a.residentMB);
if (renderers.length === 0) {
  console.log(`(no tab memory: no renderer process readable among ${processes.map((p) => `${p.type} ${p.id}`).join(', ')})`);
} else {
  const tab = renderers[0];
  figures.tabRssMB = tab.residentMB;
  // What of it is the tab's own: resident memory counts every page of Chromium's code the process
  // has mapped, pages it shares with the browser and every other tab. The private part (the game's
  // memory, its compiled code, the page's buffers) is what closing the tab gives back.
  try {
    const rollup = fs.readFileSync(`/proc/${tab.id}/smaps_rollup`, 'utf8');
    const rollupMB = (key) => +(rollup.match(new RegExp(`^${key}:\\s+(\\d+)`, 'm')) || [0, 0])[1] / 1024;
    figures.tabPrivateMB = rollupMB('Private_Clean') + rollupMB('Private_Dirty');
    figures.tabSharedMB = rollupMB('Shared_Clean') + rollupMB('Shared_Dirty');
  } catch (e) {
    console.log(`(no private and shared split of the tab's memory: ${e.message})`);
  }
  // For scale: the smallest renderer, an almost empty page (the PNG decoder's).
  if (renderers.length > 1) figures.emptyTabRssMB = renderers[renderers.length - 1].residentMB;
}
figures.gpuProcessRssMB = Math.max(0, ...processes.filter((p) => p.type === 'GPU').map((p) => residentMB(p.id)));
// --- the GPU context taken away and given back ------------------------------------------------------
const keptBeforeLoss = (await readSaves(page))['/saves/save.db'];
const beforeLoss = await page.screenshot();
await page.evaluate(() => {
  window.__loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
  window.__loseContext.loseContext();
});
await sleep(800);
const whileLost = await page.evaluate(() => ({ frames: Module.roadrules.frameCount(), lost: Module.roadrules.gpuLost(),
                                                note: document.getElementById('note').textContent }));
await sleep(500);
const framesStillLost = await page.evaluate(() => Module.roadrules.frameCount());
check(whileLost.lost && framesStillLost === whileLost.frames && /graphics/.test(whileLost.note),
      'a lost GPU context pauses the game and the page says so', JSON.stringify({ ...whileLost, framesStillLost }));
await page.evaluate(() => window.__loseContext.restoreContext());
await sleep(1500);
const afterRestore = await page.screenshot({ path: path.join(work, 'level-after-context-loss.png') });
const restored = await page.evaluate(() => ({ frames: Module.roadrules.frameCount(), lost: Module.roadrules.gpuLost() }));
const sceneShift = distance(await meanColour(beforeLoss, { x: 0, y: 0, w: width, h: height }),
                            await meanColour(afterRestore, { x: 0, y: 0, w: width, h: height }));
check(!restored.lost && restored.frames > framesStillLost && sceneShift < 12,
      'given back, the level is drawn again where it was', `frames ${framesStillLost}->${restored.frames}, mean colour moved ${sceneShift.toFixed(1)}`);
// The canvas's taps still reach the game: Resume on the pause panel the tab's hiding left up,
// then the brake held under a finger backs the car away from where the cone left it (against the
// kerb, where the accelerator could not move it).
await tap(page, 'resumeButton');
await sleep(600);
const pedal = centre('brakePedal');
await cdpTouch(page, 'touchStart', [pedal]);
await sleep(1200);
const pedalA = await page.screenshot();
await sleep(500);
const pedalB = await page.screenshot();
await cdpTouch(page, 'touchEnd', []);
const pedalMoved = await changedPixels(pedalA, pedalB);
check(pedalMoved > 2000, 'after the context came back, the brake held under a finger backs the car', `${pedalMoved} pixels changed`);
const keptAfterLoss = (await readSaves(page))['/saves/save.db'];
check(keptBeforeLoss && keptAfterLoss && keptBeforeLoss.length === keptAfterLoss.length &&
      keptBeforeLoss.every((b, i) => b === keptAfterLoss[i]), 'the saves are unchanged by the lost context');
const firstVisitBytes = served.sent.bytes;
check(problems.length === 0, 'the page ran with no console error', problems.join(' | '));

// --- the next visit: a reload keeps the progress --------------------------------------------------
await page.waitForFunction(() => Module.roadrules.idle(), null, { timeout: 10000 });
await page.reload();
await firstFrame(page);
await sleep(1200);
const afterReload = await pixels(page, 'accept');
check(distance(afterReload, noticeColour) >= 24, 'after a reload the notice is not shown again',
      `pixels at its button ${afterReload.map(Math.round)}`);
await sleep(1500);
for (let i = 0; i < 3 && await closeAd(page); i++);
await sleep(300);
const cashAfter = await page.screenshot({ clip: clipOf('homeCash') });

await page.screenshot({ path: path.join(work, 'menu-after-reload.png') });
check(green(await pixels(page, 'play')), 'after a reload the menu appears by itself');
check(cashAfter.equals(cashBefore) || distance(await meanColour(cashAfter, { x: 0, y: 0, w: rects.homeCash.w, h: rects.homeCash.h }),
                                             await meanColour(cashBefore, { x: 0, y: 0, w: rects.homeCash.w, h: rects.homeCash.h })) < 2,
      'the menu shows the same cash after the reload');
const saved = await readSaves(page);
function readSaves(page) {
  return page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('/saves');
  open.onsuccess = () => {
    const files = {};
    const cursor = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return resolve(files);
      if (c.value && c.value.contents) files[c.key] = Array.from(c.value.contents);
      c.continue();
    };
    cursor.onerror = () => resolve(files);
  };
  open.onerror = () => resolve({});
  }));
}
const savedNames = Object.keys(saved);
check(['/saves/save.db', '/saves/consent.json', '/saves/analytics.db'].every((k) => savedNames.includes(k)),
      'save.db, consent.json and analytics.db are kept in IndexedDB', savedNames.join(', '));
// The kept save.db is a whole SQLite file that holds the notice's answer.
if (saved['/saves/save.db']) {
  const copy = path.join(work, 'kept-save.db');
  fs.writeFileSync(copy, Buffer.from(saved['/saves/save.db']));
  const noticeAnswer = execFileSync('python3', ['-c', `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(dict((bytes(k).decode(), v) for k, v in db.execute("SELECT key, value FROM prefs")).get("Privac"))`, copy],
                                    { encoding: 'utf8' }).trim();
  check(noticeAnswer === '1', 'the kept save.db holds the accepted notice', `Privac = ${noticeAnswer}`);
}

// A second tab of the same game waits for the first to close rather than overwrite its saves.
const second = await openPage(context, []);
await second.goto(url);
await sleep(1500);
check(await second.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display === 'flex'),
      'a second tab says the game is open in another tab');
await page.close();
await firstFrame(second, 20000).then(() => check(true, 'the second tab starts once the first has closed'),
                                     () => check(false, 'the second tab starts once the first has closed'));
await second.close();
await context.close();

// --- the busiest level: the last, driven by the window's demo ----------------------------------------
// Its frame times here, against the native build's of the same level measured the same way in
// this run (bench/window/level_frames.sh, after the browser has closed).
const busiest = 12;
{
  const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const found = [];
  const p = await openPage(ctx, found);
  let driving = false;
  p.on('console', (m) => { if (m.text().includes(`demo: the autopilot drives level ${busiest}`)) driving = true; });
  await p.goto(`${url}?autopilot&level=${busiest}`);
  await firstFrame(p);
  for (let i = 0; i < 600 && !driving; i++) await sleep(100);
  check(driving && found.length === 0, `index.html?autopilot&level=${busiest} drives level ${busiest}`, found.join(' | '));
  await sleep(6000);  // past the level's opening panel, as the native measure
  await p.evaluate(() => { window.__frameMark = Module.roadrules.frameCount(); });
  await sleep(5000);
  const times = await p.evaluate(() => Module.roadrules.frameTimes().slice(-(Module.roadrules.frameCount() - window.__frameMark)));
  times.sort((a, b) => a - b);
  figures.busiestLevelFrameMedianMs = times[Math.floor(times.length / 2)];
  figures.busiestLevelFrameP95Ms = times[Math.floor(times.length * 0.95)];
  figures.busiestLevelFrames = times.length;
  await ctx.close();
}

// --- bad input: it goes on, says so, loses nothing ------------------------------------------------
async function badInput(what, setUp, verify) {
  const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true });
  const found = [];
  const p = await openPage(ctx, found);
  await setUp(p, ctx);
  await p.goto(url);
  let framed = true;
  await firstFrame(p, 20000).catch(() => { framed = false; });
  await sleep(1500);
  const before = framed ? await p.evaluate(() => Module.roadrules.frameCount()) : 0;
  await sleep(500);
  const after = framed ? await p.evaluate(() => Module.roadrules.frameCount()) : 0;
  const note = await p.evaluate(() => document.getElementById('note').textContent);
  check(framed && after > before && found.length === 0 && (await verify(p, note)), what,
        `frames ${before}->${after}; note "${note}"; ${found.join(' | ')}`);
  await ctx.close();
}
// --- the browser's storage failing under the game ------------------------------------------------------
// Full: a copy whose commit the browser aborts (as a full quota does: no request fails, the
// transaction ends in "abort" alone; this Chromium does not enforce a quota cut through the
// DevTools protocol, so the next copies are made to end that way) is said on the page and tried
// again until it succeeds; the notice's answer is kept and the copying is never left stuck.
// Cleared mid-play (the site's data deleted): the database is opened again and progress is kept.
const abortCopies = () => {
  window.__abortCopies = 0;
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const transaction = open.apply(this, args);
    if (args[1] === 'readwrite' && window.__abortCopies > 0) {
      window.__abortCopies--;
      let completed = null;
      Object.defineProperty(transaction, 'oncomplete', { configurable: true, get: () => completed, set: (f) => { completed = f; } });
      Object.defineProperty(transaction, 'error', { configurable: true,
        get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
      transaction.addEventListener('complete', () => transaction.dispatchEvent(new Event('abort')));
    }
    return transaction;
  };
};
async function storageFails(what, spoil, mend, init) {
  const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true });
  if (init) await ctx.addInitScript(init);
  const found = [];
  const p = await openPage(ctx, found);
  const session = await ctx.newCDPSession(p);
  session.page = p;
  await p.goto(url);
  await firstFrame(p);
  await sleep(1200);
  await spoil(session);
  await tap(p, 'accept');
  await sleep(2600);
  for (let i = 0; i < 3 && await closeAd(p); i++);
  await tap(p, 'play');  // a screen visit: the analytics store changes too
  await sleep(1500);
  const said = await p.evaluate(() => document.getElementById('note').textContent);
  await mend(session);
  let kept = {};
  for (let i = 0; i < 40; i++) {
    await sleep(500);
    kept = await readSaves(p);
    if (kept['/saves/save.db'] && await p.evaluate(() => Module.roadrules.idle())) break;
  }
  let answer = '';
  if (kept['/saves/save.db']) {
    const copy = path.join(work, 'storage-save.db');
    fs.writeFileSync(copy, Buffer.from(kept['/saves/save.db']));
    answer = execFileSync('python3', ['-c', `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(dict((bytes(k).decode(), v) for k, v in db.execute("SELECT key, value FROM prefs")).get("Privac"))`, copy],
                          { encoding: 'utf8' }).trim();
  }
  const idle = await p.evaluate(() => Module.roadrules.idle());
  check(answer === '1' && idle && found.length === 0 && (await what.said(said, p)), what.name,
        `note "${said}"; save.db's notice answer ${answer || 'missing'}; copying ${idle ? 'idle' : 'stuck'}; ${found.join(' | ')}`);
  await ctx.close();
}
await storageFails({ name: 'storage full: the aborted copy is said, tried again and kept once there is room',
                     said: async (said, p) => /could not be saved.*QuotaExceededError/.test(said) &&
                       /saved again/.test(await p.evaluate(() => document.getElementById('note').textContent)) },
  (s) => s.page.evaluate(() => { window.__abortCopies = 3; }), async () => {}, abortCopies);
await storageFails({ name: 'the site\'s data cleared mid-play: the saves are kept again from then on', said: async () => true },
  (s) => s.send('Storage.clearDataForOrigin', { origin: served.origin, storageTypes: 'indexeddb' }),
  async () => {});

// A phone: landscape fills the screen at its pixel ratio; upright asks to be turned.
for (const [what, viewport, upright] of [['a phone in landscape', { width: 844, height: 390 }, false],
                                         ['a phone held upright', { width: 390, height: 844 }, true]]) {
  const phone = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const p = await openPage(phone, []);
  await p.goto(url);
  await firstFrame(p, 20000).catch(() => {});
  await sleep(800);
  const seen = await p.evaluate(() => ({
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    css: [innerWidth, innerHeight],
    turn: getComputedStyle(document.getElementById('turn')).display === 'flex',
  }));
  const sharp = seen.canvas[0] === seen.css[0] * 3 && seen.canvas[1] === seen.css[1] * 3;
  check(sharp && seen.turn === upright, `${what}: the canvas fills it at 3 device pixels a pixel` +
        (upright ? ' and the page asks to turn it' : ''), JSON.stringify(seen));
  await phone.close();
}

await badInput('IndexedDB refused: the game plays and says its progress is not kept', async (p) => {
  await p.addInitScript(() => Object.defineProperty(window, 'indexedDB', {
    get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } }));
}, async (p, note) => /no saves/.test(note));
await badInput('a server that sends the wasm under another type: the game still starts', async (p) => {
  await p.route('**/roadrules.wasm*', async (route) => {
    const response = await route.fetch();
    // The body comes decoded: sent as it is, without the encoding it came with.
    const headers = Object.fromEntries(Object.entries(response.headers()).filter(([k]) => !/^content-(encoding|length)$/.test(k)));
    await route.fulfill({ status: response.status(), body: await response.body(), headers: { ...headers, 'content-type': 'application/octet-stream' } });
  });
}, async () => true);
await badInput('a tiny window: the game still draws', async (p) => {
  await p.setViewportSize({ width: 120, height: 90 });
}, async () => true);
await badInput('a sound that cannot start: the game plays silently and says so', async (p) => {
  await p.addInitScript(() => {
    const Refused = function () { throw new Error('audio refused'); };
    window.AudioContext = Refused;
    window.webkitAudioContext = Refused;
  });
}, async (p, note) => { await p.mouse.click(640, 360); await sleep(1200);
  return /sound/.test(await p.evaluate(() => document.getElementById('note').textContent)); });


// --- what the page costs ----------------------------------------------------------------------------
figures.transferMB = firstVisitBytes / 1048576;
await browser.close();
served.close();
// The native build's frames of the same level, where a release build is at hand (make release)
// and an X server can be started for it.
if (args['native-release'] && fs.existsSync(args['native-release'])) {
  try {
    const out = execFileSync(path.join(args.source, 'bench/window/level_frames.sh'),
                             [args['native-release'], args.content, String(busiest), '5'],
                             { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    const median = out.match(/work median ([\d.]+) ms, 95th ([\d.]+) ms/);
    if (median) {
      figures.nativeBusiestLevelFrameMedianMs = +median[1];
      figures.nativeBusiestLevelFrameP95Ms = +median[2];
      figures.pageToNativeFrameRatio = figures.busiestLevelFrameMedianMs / figures.nativeBusiestLevelFrameMedianMs;
    }
  } catch (e) {
    console.log(`(no native frame times: ${String(e.stderr || e.message).trim()})`);
  }
}
fs.writeFileSync(path.join(work, 'figures.json'), JSON.stringify(figures, null, 2));
console.log('page figures: ' + Object.entries(figures).map(([k, v]) => `${k}=${typeof v === 'number' ? +v.toFixed(2) : v}`).join(' '));
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);

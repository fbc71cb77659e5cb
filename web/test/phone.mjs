// The page in a phone-shaped browser (844×390 CSS pixels, touch): the canvas filled at the device's
// pixel ratio through WebGL and through the software renderer where WebGL is refused; taps landing
// on what is drawn at pixel ratios 1, 2 and 3 (the notice's Accept, a menu button, and in a level
// the accelerator held by one finger while another taps an indicator); the phone's own features
// missing, quietly done without. Then the busiest level's frames at ratio 3 with the tab's CPU
// slowed four times, through WebGL and through the software renderer, and the time to the first
// frame slowed the same way (a player's first visit, and the demo's first frame of that level).
//
//   node phone.mjs --page DIR --native ROADRULES --content DIR --work DIR --chromium PATH
import fs from 'node:fs';
import path from 'node:path';
import { Checks, distance, firstFrame, frameRate, green, launch, nativeRects, openPage, parseArgs, pictureReader,
         refuseWebGl, servePage, sleep } from './lib.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.work, { recursive: true });
const checks = new Checks();
const check = checks.check.bind(checks);
const figures = {};
const css = { width: 844, height: 390 };
const scenes = { Splash: ['accept'], MainMenu: ['play', 'selectButton', 'careerButton', 'level0', 'startButton'],
                 GamePlay: ['engineButton', 'throttlePedal', 'rightIndicatorButton'] };

const served = await servePage(args.page);
const browser = await launch(args.chromium);
const reader = await pictureReader(browser);

async function phone(ratio, ...initScripts) {
  const context = await browser.newContext({ viewport: css, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  for (const script of initScripts) await context.addInitScript(script);
  const problems = [];
  const page = await openPage(context, problems);
  return { context, page, problems };
}
// The rectangle's centre in CSS pixels, from the native build's device pixels.
const centreOf = (r, ratio) => ({ x: (r.x + r.w / 2) / ratio, y: (r.y + r.h / 2) / ratio });
// Fingers through the DevTools protocol (held, several at once), one session a page: the
// protocol keeps the fingers down per session.
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
}
// A full-screen test ad is closed with the X in its top-right corner, as a player does.
async function closeAd(page) {
  if ((await reader.adFrame(await page.screenshot())) < 40) return false;
  const side = 48 * css.width / 800, margin = 16 * css.width / 800;
  await page.touchscreen.tap(css.width - margin - side / 2, margin + side / 2);
  await sleep(500);
  return true;
}
async function everyQuarterDrawn(page, what, file) {
  const seen = await reader.quarters(await page.screenshot({ path: path.join(args.work, file) }));
  return check(seen.width === css.width * 3 && seen.height === css.height * 3 && seen.black.every((b) => b < 0.5),
               `${what}: every quarter of the ${seen.width}x${seen.height} picture shows the game`,
               `black shares ${seen.black.map((b) => b.toFixed(2))}`);
}

// A browser without the phone's features: no wake lock, vibration, fullscreen or orientation lock.
const withoutPhoneFeatures = () => {
  for (const name of ['wakeLock', 'vibrate']) Object.defineProperty(Navigator.prototype, name, { configurable: true, value: undefined });
  Element.prototype.requestFullscreen = undefined;
  if (window.ScreenOrientation) Object.defineProperty(ScreenOrientation.prototype, 'lock', { configurable: true, value: undefined });
};

// --- taps where they are drawn, at pixel ratios 1, 2 and 3 ---------------------------------------------
for (const ratio of [1, 2, 3]) {
  const rects = nativeRects(args, css.width * ratio, css.height * ratio, scenes);
  const at = (id) => centreOf(rects[id], ratio);
  // The page's pictures are in device pixels, as the native build's rectangles.
  const deviceRect = (id) => rects[id];
  const { context, page, problems } = await phone(ratio, ...(ratio === 3 ? [withoutPhoneFeatures] : []));
  await page.goto(served.url);
  await firstFrame(page);
  await sleep(1200);
  if (ratio === 3)
    figures.ratio3FilledWebgl = (await everyQuarterDrawn(page, 'WebGL at pixel ratio 3', 'phone-webgl.png')) ? 'yes' : 'NO';
  await page.touchscreen.tap(at('accept').x, at('accept').y);
  await sleep(2600);
  for (let i = 0; i < 3 && await closeAd(page); i++);
  await sleep(300);
  const menu = await page.screenshot({ path: path.join(args.work, `phone-menu-${ratio}.png`) });
  const play = await reader.meanColour(menu, deviceRect('play'));
  check(green(play), `ratio ${ratio}: a tap on the notice's Accept accepts it and the menu appears`,
        `Play ${play.map(Math.round)}`);
  await page.touchscreen.tap(at('play').x, at('play').y);
  await sleep(900);
  const garage = await page.screenshot();
  const opened = await reader.changed(menu, garage, deviceRect('selectButton'));
  const area = rects.selectButton.w * rects.selectButton.h;
  check(opened > area * 0.2, `ratio ${ratio}: a tap on the menu's Play opens the garage`, `${opened} of ${area} pixels changed`);
  if (ratio === 3) {
    // Into the first level, then the accelerator held while another finger taps the indicator.
    for (const id of ['selectButton', 'careerButton', 'level0', 'startButton']) {
      await page.touchscreen.tap(at(id).x, at(id).y);
      await sleep(700);
      await closeAd(page);
    }
    await sleep(4000);
    await closeAd(page);
    // The level's opening panel covers the controls for a while; once the engine key's green
    // shows, the engine is started (the key on the keyboard: the fingers are for what follows).
    for (let i = 0; i < 40 && !green(await reader.meanColour(await page.screenshot(), deviceRect('engineButton'))); i++)
      await sleep(500);
    await sleep(7500);
    await page.keyboard.press('Enter');
    await sleep(500);
    await sleep(500);
    // The accelerator held by one finger while a second taps the right indicator: the indicator
    // key turns on (its picture changes) and the car drives on, the first finger still down.
    const pedal = { ...at('throttlePedal'), id: 1 };
    const indicator = { ...at('rightIndicatorButton'), id: 2 };
    const cityMoves = async () => {
      const a = await page.screenshot();
      await sleep(500);
      return reader.changed(a, await page.screenshot());
    };
    await touch(page, 'touchStart', [pedal]);
    await sleep(1500);
    const drives = await cityMoves();
    const beforeTap = await page.screenshot();
    await touch(page, 'touchStart', [pedal, indicator]);
    await sleep(120);
    await touch(page, 'touchMove', [pedal]);  // the second finger lifted, the first still down
    await sleep(600);
    const afterTap = await page.screenshot({ path: path.join(args.work, 'phone-level.png') });
    const lit = await reader.changed(beforeTap, afterTap, deviceRect('rightIndicatorButton'));
    const drivesOn = await cityMoves();
    await touch(page, 'touchEnd', []);
    check(drives > 2000 && lit > 300 && drivesOn > 2000,
          'ratio 3: a second finger taps the indicator on while the first holds the accelerator, and the car drives on',
          `the city moved ${drives} pixels, the indicator key ${lit}, the city after the tap ${drivesOn}`);
    const missing = await page.evaluate(() => {
      Module.roadrules.vibrate(1, 0.3);
      return { kept: Module.roadrules.screenKeptOn(), frames: Module.roadrules.frameCount() };
    });
    await sleep(500);
    const framesAfter = await page.evaluate(() => Module.roadrules.frameCount());
    check(problems.length === 0 && !missing.kept && framesAfter > missing.frames,
          'without wake lock, vibration, fullscreen or orientation lock the game plays on without a word',
          problems.join(' | '));
  }
  await context.close();
}

// --- the upright phone still asks to be turned ---------------------------------------------------------
{
  const context = await browser.newContext({ viewport: { width: css.height, height: css.width }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(served.url);
  await firstFrame(page, 20000).catch(() => {});
  await sleep(500);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'flex'),
        'a phone held upright is asked to be turned sideways');
  await context.close();
}

// --- WebGL refused: the software renderer fills the canvas too --------------------------------------------
{
  const { context, page, problems } = await phone(3, refuseWebGl);
  await page.goto(served.url);
  await firstFrame(page);
  await sleep(1200);
  figures.ratio3FilledSoftware =
    (await everyQuarterDrawn(page, 'the software renderer at pixel ratio 3 (WebGL refused)', 'phone-software.png')) ? 'yes' : 'NO';
  const rects = nativeRects(args, css.width * 3, css.height * 3, { Splash: ['accept'] });
  const software = await reader.meanColour(await page.screenshot(), rects.accept);
  const webgl = await reader.meanColour(fs.readFileSync(path.join(args.work, 'phone-webgl.png')), rects.accept);
  check(distance(software, webgl) < 24 && problems.length === 0, 'the software renderer draws the notice where WebGL does',
        `Accept ${software.map(Math.round)} vs ${webgl.map(Math.round)}; ${problems.join(' | ')}`);
  await context.close();
}

// --- a player's first visit at ratio 3, the tab's CPU slowed four times: navigation to the first frame ------
{
  const { context, page, problems } = await phone(3);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(served.url);
  figures.firstFrameSlowedMs = await firstFrame(page, 60000);
  await sleep(1500);
  check(problems.length === 0 && await page.evaluate(() => Module.roadrules.frameCount()) > 1,
        'a first visit with the CPU slowed 4x draws the notice and plays on', problems.join(' | '));
  await context.close();
}

// --- the busiest level at ratio 3, the tab's CPU slowed four times -----------------------------------------
const busiest = 12;
for (const [name, init] of [['webgl', null], ['software', refuseWebGl]]) {
  const { context, page } = await phone(3, ...(init ? [init] : []));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let driving = false;
  page.on('console', (m) => { if (m.text().includes(`demo: the autopilot drives level ${busiest}`)) driving = true; });
  await page.goto(`${served.url}?autopilot&level=${busiest}`);
  const first = await firstFrame(page, 60000);
  // The demo's first frame is the level itself, drawn from nothing.
  if (name === 'webgl') figures.demoFirstFrameSlowedMs = first;
  for (let i = 0; i < 900 && !driving; i++) await sleep(100);
  await sleep(6000);  // past the level's opening panel
  const rate = await frameRate(page, 5000);
  check(driving && rate.frames > 0, `the busiest level at ratio 3 (${name}, CPU slowed 4x) is driven`, JSON.stringify(rate));
  figures[`${name}Ratio3Fps`] = rate.fps;
  figures[`${name}Ratio3MedianMs`] = rate.medianMs;
  await context.close();
}

await browser.close();
served.close();
fs.writeFileSync(path.join(args.work, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(`phone: ${checks.passes} passed, ${checks.failures} failed`);
process.exit(checks.failures ? 1 : 0);

// The page as an installed app, in a browser profile kept on disk (not incognito): Chromium finds it
// installable; after one visit the network is cut and a reload plays (the notice answered before,
// the menu, a level driven, the saves kept, nothing fetched); a second build served after the first
// replaces it on the next load, and the first build's cache is removed.
//
//   node offline.mjs --page DIR --native ROADRULES --content DIR --work DIR --chromium PATH --source DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Checks, distance, firstFrame, green, launchArgs, nativeRects, openPage, parseArgs, pictureReader, servePage,
         sleep } from './lib.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.work, { recursive: true });
const checks = new Checks();
const check = checks.check.bind(checks);
const figures = {};
const size = { width: 1280, height: 720 };
const rects = nativeRects(args, size.width, size.height,
                          { Splash: ['accept'], MainMenu: ['play', 'selectButton', 'careerButton', 'level0', 'startButton'] });
const at = (id) => ({ x: rects[id].x + rects[id].w / 2, y: rects[id].y + rects[id].h / 2 });

const served = await servePage(args.page);
const profile = fs.mkdtempSync(path.join(args.work, 'profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: args.chromium, headless: true, args: launchArgs, viewport: size, hasTouch: true });
const reader = await pictureReader(context.browser() || { newPage: () => context.newPage() });
const problems = [];
const page = await openPage(context, problems);

async function closeAd() {
  if ((await reader.adFrame(await page.screenshot())) < 40) return false;
  const side = 48 * size.width / 800, margin = 16 * size.width / 800;
  await page.mouse.click(size.width - margin - side / 2, margin + side / 2);
  await sleep(500);
  return true;
}
async function tap(id) {
  await page.touchscreen.tap(at(id).x, at(id).y);
}
// The worker of the build the page runs has taken over with every file in its cache.
async function workerReady() {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200; i++) {
      const names = await caches.keys();
      const own = 'roadrules-' + Module.build;
      if (names.includes(own) && navigator.serviceWorker.controller) {
        const kept = await (await caches.open(own)).keys();
        if (kept.length >= 7) return { names, kept: kept.length };
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return { names: await caches.keys(), kept: 0 };
  });
}
async function menuShown() {
  for (let i = 0; i < 3 && await closeAd(); i++);
  await sleep(300);
  return green(await reader.meanColour(await page.screenshot(), rects.play));
}

// --- the first visit: the notice answered, the worker in place ---------------------------------------------
await page.goto(served.url);
await firstFrame(page);
await sleep(1200);
const notice = await reader.meanColour(await page.screenshot(), rects.accept);
await tap('accept');
await sleep(2600);
check(await menuShown(), 'the first visit: the notice accepted, the menu');
// A reload puts the page under its worker (the first load ran before the worker existed).
await page.waitForFunction(() => Module.roadrules.idle(), null, { timeout: 10000 });
await page.reload();
await firstFrame(page);
const ready = await workerReady();
check(ready.kept >= 7, 'the service worker keeps every file of the build', JSON.stringify(ready));
const cdp = await context.newCDPSession(page);
const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
check(installabilityErrors.length === 0, 'Chromium finds the page installable', JSON.stringify(installabilityErrors));
const manifest = await cdp.send('Page.getAppManifest');
check((manifest.errors || []).length === 0 && /"display": "fullscreen"/.test(manifest.data || ''),
      'the manifest reads without error, fullscreen', JSON.stringify(manifest.errors));
await page.waitForFunction(() => Module.roadrules.idle(), null, { timeout: 10000 });

// --- offline: the reload plays -----------------------------------------------------------------------------
// The server serves nothing from here on either, so that no request can reach it unseen.
await context.setOffline(true);
const pageRoot = served.root;
served.root = path.join(args.work, 'no-page');
served.asked = [];
await page.reload();
figures.offlineFirstFrameMs = await firstFrame(page);
await sleep(1200);
const afterReload = await reader.meanColour(await page.screenshot(), rects.accept);
check(distance(afterReload, notice) >= 24, 'offline: the notice answered before is not asked again');
await sleep(1500);
check(await menuShown(), 'offline: the menu appears');
for (const id of ['play', 'selectButton', 'careerButton', 'level0', 'startButton']) {
  await tap(id);
  await sleep(700);
  await closeAd();
}
await sleep(4000);
await closeAd();
await sleep(7500);
await page.keyboard.press('Enter');
await sleep(500);
await page.keyboard.down('ArrowUp');
await sleep(1500);
const a = await page.screenshot({ path: path.join(args.work, 'offline-level.png') });
await sleep(500);
const b = await page.screenshot();
await page.keyboard.up('ArrowUp');
const moved = await reader.changed(a, b);
check(moved > 2000, 'offline: a level is driven', `${moved} pixels changed`);
// The browser's own check for a newer worker (sw.js) passes the emulated offline switch; the
// page itself asks for nothing.
const kept = await page.evaluate(() => Module.roadrules.savesKept());
const asked = served.asked.filter((name) => name !== 'sw.js');
check(kept && asked.length === 0, 'offline: the saves are kept and the page asked nothing of the network',
      `saves kept ${kept}, asked for ${served.asked.join(', ') || 'nothing'}`);
await page.waitForFunction(() => Module.roadrules.idle(), null, { timeout: 10000 });

// --- a second build replaces the first on the next load -----------------------------------------------------
await context.setOffline(false);
served.root = pageRoot;
const firstBuild = await page.evaluate(() => Module.build);
const second = path.join(args.work, 'second-build');
const secondWeb = path.join(args.work, 'second-web');
fs.cpSync(args.page, second, { recursive: true });
fs.mkdirSync(secondWeb, { recursive: true });
for (const name of ['index.html', 'sw.js']) fs.copyFileSync(path.join(args.source, 'web', name), path.join(secondWeb, name));
const manifestText = fs.readFileSync(path.join(args.source, 'web/manifest.webmanifest'), 'utf8');
fs.writeFileSync(path.join(secondWeb, 'manifest.webmanifest'), manifestText.replace('rules of the road.', 'rules of the road!'));
execFileSync('node', [path.join(args.source, 'web/finish-page.mjs'), '--out', second, '--web', secondWeb, '--icons', args.page],
             { stdio: 'ignore' });
served.root = path.resolve(second);
await page.reload();
await firstFrame(page);
const secondBuild = await page.evaluate(() => Module.build);
const caches = await page.evaluate(async () => {
  for (let i = 0; i < 200; i++) {
    const names = await caches.keys();
    if (names.length === 1 && names[0] === 'roadrules-' + Module.build) return names;
    await new Promise((r) => setTimeout(r, 100));
  }
  return caches.keys();
});
check(secondBuild !== firstBuild && caches.length === 1 && caches[0] === `roadrules-${secondBuild}`,
      'the second build runs on the next load and the first build\'s cache is gone',
      `${firstBuild} -> ${secondBuild}, caches ${caches.join(', ')}`);
check(problems.length === 0, 'the installed page ran with no console error', problems.join(' | '));

await context.close();
served.close();
fs.writeFileSync(path.join(args.work, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(`offline: ${checks.passes} passed, ${checks.failures} failed`);
process.exit(checks.failures ? 1 : 0);

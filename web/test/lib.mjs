// What the page's browser tests share: the page served as the README says to serve it, Chromium
// launched headless with WebGL, where the native build draws each button, pictures read back, the
// checks' tally.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function parseArgs(argv) {
  return Object.fromEntries(argv.reduce((pairs, a, i, all) =>
    a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
}

export class Checks {
  constructor() { this.passes = 0; this.failures = 0; }
  check(ok, what, detail = '') {
    if (ok) this.passes++;
    else this.failures++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
    return ok;
  }
}

// The page's folder over HTTP on 127.0.0.1: each file's brotli or gzip copy where the browser
// takes one, with its Content-Encoding; revalidated on every load (no-cache and an ETag), so that
// the service worker's copy of a file the browser has just fetched costs no second download.
// `sent` counts the bodies that went over the wire, `asked` names every file asked for; `root` may change
// (a second build served, or none).
export async function servePage(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const served = { root: path.resolve(root), sent: { bytes: 0, files: [] }, asked: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    served.asked.push(name);
    const file = path.join(served.root, path.normalize(name));
    if (!file.startsWith(served.root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const accepted = String(req.headers['accept-encoding'] || '');
    const encoding = [['br', '.br'], ['gzip', '.gz']].find(([e, ext]) =>
      new RegExp(`\\b${e}\\b`).test(accepted) && fs.existsSync(file + ext));
    const body = fs.readFileSync(encoding ? file + encoding[1] : file);
    const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'ETag': tag, 'Vary': 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding[0];
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    served.sent.bytes += body.length;
    served.sent.files.push(`${name} ${encoding ? encoding[0] : 'plain'} ${body.length}`);
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  served.origin = `http://127.0.0.1:${server.address().port}`;
  served.url = `${served.origin}/index.html`;
  served.close = () => server.close();
  return served;
}

// Headless Chromium with WebGL (SwiftShader where the machine has no GPU).
export const launchArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required',
                           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
export function launch(executablePath) {
  return chromium.launch({ executablePath, headless: true, args: launchArgs });
}

export async function openPage(context, problems) {
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  return page;
}

export async function firstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.roadrules && Module.roadrules.firstFrameAt !== null,
                             null, { timeout });
  return page.evaluate(() => Module.roadrules.firstFrameAt);
}

// Where the native build draws each of `ids` on a screen of WxH device pixels: `scene: [ids]`.
export function nativeRects({ native, content, work }, w, h, scenes) {
  const script = path.join(work, `rects-${w}x${h}.play`);
  const lines = [`screen ${w}x${h}`, 'boot'];
  for (const [scene, ids] of Object.entries(scenes)) lines.push(`load ${scene}`, ...ids.map((id) => `rect #${id}`));
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const text = execFileSync(native, ['--content', content, 'run', script], { encoding: 'utf8' });
  const rects = {};
  for (const line of text.split('\n')) {
    const m = line.match(/^rect #(\S+) (-?\d+) (-?\d+) (\d+) (\d+)/);
    if (m) rects[m[1]] = { x: +m[2], y: +m[3], w: +m[4], h: +m[5] };
  }
  for (const ids of Object.values(scenes))
    for (const id of ids) if (!rects[id]) throw new Error(`no rectangle for #${id} in: ${text}`);
  return rects;
}

// Pictures read back by the browser itself.
export async function pictureReader(browser) {
  const reader = await browser.newPage();
  const run = (fn, arg) => reader.evaluate(async ({ source, arg }) => {
    const load = async (d) => { const i = new Image(); i.src = 'data:image/png;base64,' + d; await i.decode(); return i; };
    const read = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g;
    };
    return (0, eval)(source)(load, read, arg);
  }, { source: fn.toString(), arg });
  return {
    /// Mean colour of the rectangle r of a PNG.
    meanColour: (png, r) => run(async (load, read, { data, r }) => {
      const px = read(await load(data)).getImageData(r.x, r.y, r.w, r.h).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < px.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += px[i + k];
      return sum.map((s) => s / (px.length / 4));
    }, { data: png.toString('base64'), r }),
    /// Each quarter's share of pixels that are pure black (what a canvas left undrawn shows),
    /// and the picture's size.
    quarters: (png) => run(async (load, read, { data }) => {
      const img = await load(data);
      const g = read(img);
      const w = Math.floor(img.width / 2), h = Math.floor(img.height / 2);
      const shares = [];
      for (const [x, y] of [[0, 0], [w, 0], [0, h], [w, h]]) {
        const px = g.getImageData(x, y, w, h).data;
        let black = 0;
        for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] === 0) black++;
        shares.push(black / (px.length / 4));
      }
      return { width: img.width, height: img.height, black: shares };
    }, { data: png.toString('base64') }),
    /// How many pixels differ clearly between two pictures of the same size, within r if given.
    changed: (a, b, r) => run(async (load, read, { a, b, r }) => {
      const [x, y] = [await load(a), await load(b)];
      const box = r || { x: 0, y: 0, w: x.width, h: x.height };
      const p = read(x).getImageData(box.x, box.y, box.w, box.h).data;
      const q = read(y).getImageData(box.x, box.y, box.w, box.h).data;
      let count = 0;
      for (let i = 0; i < p.length; i += 4)
        if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 40) count++;
      return count;
    }, { a: a.toString('base64'), b: b.toString('base64'), r }),
    /// The yellow of a test ad's frame down its left edge, in pixels.
    /// How many pixels of yellow run down the full-screen test ad's striped left edge: the ad
    /// keeps its 16:9 aspect, centred, so on a wider screen that edge stands in from the screen's.
    adFrame: (png) => run(async (load, read, { data }) => {
      const img = await load(data);
      const adWidth = Math.min(img.width, (img.height * 16) / 9);
      const x = Math.round((img.width - adWidth) / 2 + (14 * adWidth) / 1280);
      const px = read(img).getImageData(x, 0, 1, img.height).data;
      let count = 0;
      for (let i = 0; i < px.length; i += 4) if (px[i] > 200 && px[i + 1] > 150 && px[i + 2] < 100) count++;
      return count;
    }, { data: png.toString('base64') }),
  };
}

export const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
export const green = (c) => c[1] > 120 && c[1] > c[0] && c[1] > c[2];
export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

// The game's frames over the next `ms`: how many a second, and the game's own time a frame.
export async function frameRate(page, ms) {
  const start = await page.evaluate(() => ({ count: Module.roadrules.frameCount(), at: performance.now() }));
  await sleep(ms);
  const end = await page.evaluate(() => ({ count: Module.roadrules.frameCount(), at: performance.now(), times: Module.roadrules.frameTimes() }));
  const frames = end.count - start.count;
  return { fps: frames / ((end.at - start.at) / 1000), medianMs: median(end.times.slice(-frames)), frames };
}

// A page that refuses WebGL, as some browsers and GPUs do: the game's software renderer draws.
export const refuseWebGl = () => {
  const real = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    return /webgl/i.test(type) ? null : real.call(this, type, ...rest);
  };
};

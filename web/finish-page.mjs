// The page's last build step, after the game's link: the manifest and the icons beside the game's
// files; the build's name (a hash of every file the page loads) written into the page and its
// service worker, with each file's hash for the worker to check; the script's integrity for the
// page; then every file compressed ahead of time, brotli (.br) and gzip (.gz) beside it, for a
// server to send as they are.
//
//   node finish-page.mjs --out DIR --web DIR --icons DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
for (const key of ['out', 'web', 'icons'])
  if (!args[key]) throw new Error(`finish-page: --${key} DIR is missing`);
const out = args.out;

// The game's own files carry the build's name in their address; the rest are found by name.
const gameFiles = ['roadrules.js', 'roadrules.wasm', 'roadrules.data'];
const icons = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
for (const name of gameFiles)
  if (!fs.existsSync(path.join(out, name))) throw new Error(`finish-page: no ${name} in ${out}`);
for (const name of icons) fs.copyFileSync(path.join(args.icons, name), path.join(out, name));
fs.copyFileSync(path.join(args.web, 'manifest.webmanifest'), path.join(out, 'manifest.webmanifest'));

const sha = (algorithm, bytes) => crypto.createHash(algorithm).update(bytes).digest();
const hex = (bytes) => sha('sha256', bytes).toString('hex');

const template = fs.readFileSync(path.join(args.web, 'index.html'), 'utf8');
const workerTemplate = fs.readFileSync(path.join(args.web, 'sw.js'), 'utf8');
const kept = [...gameFiles, 'manifest.webmanifest', ...icons];
const build = crypto.createHash('sha256');
for (const name of kept) build.update(name + '\0').update(fs.readFileSync(path.join(out, name)));
build.update(template).update(workerTemplate);
const buildName = build.digest('hex').slice(0, 16);

const script = fs.readFileSync(path.join(out, 'roadrules.js'));
const page = template.replaceAll('ROADRULES_BUILD', buildName)
  .replaceAll('ROADRULES_SCRIPT_INTEGRITY', 'sha384-' + sha('sha384', script).toString('base64'));
fs.writeFileSync(path.join(out, 'index.html'), page);

const files = [{ name: 'index.html', versioned: false, sha256: hex(Buffer.from(page)) },
  ...kept.map((name) => ({ name, versioned: gameFiles.includes(name), sha256: hex(fs.readFileSync(path.join(out, name))) }))];
fs.writeFileSync(path.join(out, 'sw.js'), workerTemplate.replaceAll('ROADRULES_BUILD', buildName)
  .replace('ROADRULES_FILES', JSON.stringify(files, null, 2)));

// Compressed copies of what the page loads; a copy is never older than its file.
for (const name of ['index.html', 'sw.js', ...kept]) {
  const body = fs.readFileSync(path.join(out, name));
  fs.writeFileSync(path.join(out, name + '.br'), zlib.brotliCompressSync(body, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }));
  fs.writeFileSync(path.join(out, name + '.gz'), zlib.gzipSync(body, { level: 9 }));
}
console.log(`finish-page: build ${buildName}, ${files.length} files`);

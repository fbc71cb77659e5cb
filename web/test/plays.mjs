// Every play script of tests/play/ run twice, by the native game and by the wasm build under node
// (on the real file system), each in a folder of its own: the exit codes and everything printed
// must be the same, apart from the names of the temporary folders.
//
//   node plays.mjs --native ROADRULES --wasm roadrules.js --source DIR [--jobs N]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
// Each run has a folder of its own as its working directory: every path given is made absolute.
for (const key of ['native', 'wasm', 'source']) args[key] = path.resolve(args[key]);
const jobs = Math.max(1, Math.min(4, +(args.jobs || 4)));
const playDir = path.join(args.source, 'tests/play');
const fixtures = path.join(args.source, 'tests/fixtures');

// The content each script plays against, as the native test list chooses it.
function contentFor(script) {
  const folder = path.dirname(path.relative(playDir, script));
  if (folder !== '.' && fs.existsSync(path.join(fixtures, folder, 'build.json'))) return path.join(fixtures, folder);
  return path.join(args.source, 'content');
}
function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : e.name.endsWith('.play') ? [path.join(dir, e.name)] : []);
}
const runs = walk(playDir).sort().map((s) => ({ name: path.relative(playDir, s), content: contentFor(s), scripts: [s] }));
const fresh = path.join(playDir, 'fresh_start');
runs.push({ name: 'fresh_start in one process', content: path.join(args.source, 'content'),
            scripts: [path.join(fresh, '1_changes_everything.play'), path.join(fresh, '2_starts_afresh.play')] });

function run(command, argv) {
  const cwd = fs.mkdtempSync(path.join(os.tmpdir(), 'roadrules-webplay-'));
  return new Promise((resolve) => {
    execFile(command, argv, { cwd, maxBuffer: 64 << 20, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } },
      (error, stdout, stderr) => {
        fs.rmSync(cwd, { recursive: true, force: true });
        const clean = (t) => t.replace(/roadrules-play-[A-Za-z0-9]{6}/g, 'roadrules-play-X').replace(/roadrules-webplay-[A-Za-z0-9]{6}/g, 'W');
        resolve({ code: error ? (typeof error.code === 'number' ? error.code : -1) : 0, out: clean(stdout), err: clean(stderr) });
      });
  });
}

let passed = 0, failed = 0;
const queue = [...runs];
async function worker() {
  for (let r = queue.shift(); r; r = queue.shift()) {
    const cli = ['--content', r.content, 'run', ...r.scripts];
    const [native, wasm] = await Promise.all([
      run(args.native, cli),
      run(process.execPath, ['--no-experimental-fetch', args.wasm, ...cli]),
    ]);
    const same = native.code === wasm.code && native.out === wasm.out && native.err === wasm.err;
    if (same) passed++;
    else {
      failed++;
      console.log(`FAIL ${r.name}: native exit ${native.code}, wasm exit ${wasm.code}`);
      const a = (native.out + native.err).split('\n'), b = (wasm.out + wasm.err).split('\n');
      for (let i = 0; i < Math.max(a.length, b.length); i++)
        if (a[i] !== b[i]) { console.log(`  first difference, line ${i + 1}:\n    native: ${a[i]}\n    wasm:   ${b[i]}`); break; }
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));
console.log(`play scripts in the wasm build: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

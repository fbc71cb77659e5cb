// The page's service worker: every file of one build kept in a cache of its own, so that the game
// installs as an app and plays with no network. The build's page fills in the build's name and its
// files (name, SHA-256) below.
//
// Cache first: a file of this build comes from its cache, and from the network only when the
// cache lacks it. The page itself (index.html) is asked of the network first, so that a new build
// is what the next load runs; without a network the kept page is served.
//
// A new build's worker fetches every file of its build, checks each against the hash it was built
// with (a file of any other build fails its install, and the old worker stays), takes over at once
// and removes the caches of every other build. The script, wasm and data are fetched with their
// build's name in the address (roadrules.js?build=...): a page of one build is served only its own
// build's files, never another's script with this one's wasm.
'use strict';

const BUILD = 'ROADRULES_BUILD';
const FILES = ROADRULES_FILES;
const CACHE = 'roadrules-' + BUILD;
const PAGE = 'index.html';

// The address a file is kept under: the build's own files carry the build's name.
function keptAddress(file) {
  const url = new URL(file.name, self.registration.scope);
  if (file.versioned) url.searchParams.set('build', BUILD);
  return url.href;
}

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Asked of the server again, but as a revalidation: a file the page has just downloaded comes
// from the browser's HTTP cache (the server answers 304) rather than over the wire a second time.
// The hash below is what tells this build's file from another's.
async function keepFile(cache, file) {
  const address = keptAddress(file);
  const response = await fetch(address, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${file.name}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if ((await sha256(body)) !== file.sha256) throw new Error(`${file.name} is not of build ${BUILD}`);
  await cache.put(address, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((file) => keepFile(cache, file)));
    await self.skipWaiting();
  })().catch(async (error) => {
    // Half a build is no build: the next visit tries again from nothing.
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith('roadrules-') && n !== CACHE).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

async function pageFirstFromNetwork(request) {
  try {
    const response = await fetch(request);
    if (response.ok) return response;
  } catch (e) {
    // No network: the kept page.
  }
  const kept = await caches.match(new URL(PAGE, self.registration.scope).href, { cacheName: CACHE });
  return kept || fetch(request);
}

async function keptFirst(request) {
  const kept = await caches.match(request, { cacheName: CACHE });
  if (kept) return kept;
  // Another build's file (a page loaded before this worker took over): from whichever cache
  // still holds it, else the network.
  return (await caches.match(request)) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === PAGE)) {
    event.respondWith(pageFirstFromNetwork(request));
    return;
  }
  event.respondWith(keptFirst(request));
});

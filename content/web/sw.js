// Keeps the game for offline play: the page and the packaged files a visit starts with are cached at install,
// the packaged files fetched after the first screen and the packs the game downloads as they pass. Cache first
// for files named by their hash (they never change), network first for the rest, falling back to the cache
// when offline.
const CACHE = 'vantora-@VERSION@';
const SHELL = @SHELL@;
const FILES = @FILES@;
const PACKS = 'vantora-packs';
// The threaded build's code, where the site has it. This worker comes with the page's headers, so it is cross-origin
// isolated exactly when the page is: it keeps only the build the page runs (a page that runs the other one still
// has it cached as it passes).
const THREADED = @THREADED@;
const PLAIN = ['vantora.js', 'vantora.wasm'];
const CODE = self.crossOriginIsolated === true && THREADED.length
  ? SHELL.filter((name) => !PLAIN.includes(name)).concat(THREADED) : SHELL;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CODE.concat(FILES))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE && k !== PACKS).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const sameOrigin = url.origin === self.location.origin;
  if (sameOrigin && url.pathname.includes('/files/')) {
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    })));
    return;
  }
  // The packs the game downloads from its content server stay for the next offline visit.
  const store = sameOrigin ? CACHE : PACKS;
  event.respondWith(fetch(request)
    .then((response) => {
      if (response.ok && (sameOrigin || url.pathname.endsWith('.bundle'))) {
        const copy = response.clone();
        caches.open(store).then((cache) => cache.put(request, copy));
      }
      return response;
    })
    .catch(() => caches.match(request, { ignoreSearch: sameOrigin }).then((hit) => hit || Response.error())));
});

// The page's service worker: every file of one build kept in a cache named after the build, so the
// game loads and plays with no network. web/finish-page writes the build's name and file list in.
//
// A new build is a new worker (its name and list differ): the browser installs it beside the running
// page, it fetches the whole new build into a cache of its own, then takes over and deletes every older
// cache, so the next load runs the new build. One build's cache answers only for that build's files,
// and never with another's.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'velkaro-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('velkaro-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (the address's query, the game's flags, aside); anything else
// (a test's script, another site) from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null || !(name === '' || FILES.includes(name))) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name === '' ? 'index.html' : name))
    .then((hit) => hit || fetch(request)));
});

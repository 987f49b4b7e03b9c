// The service worker: the game's files kept in the browser so the game
// starts without a network after the first visit. web/site.mjs writes in
// the list of files and the cache's name, which changes with any of them.
//
// The game's files have their content's hash in their names: one is never
// anything else, so it is answered from the cache. The page (and its
// manifest) keep their names: the network is asked first, so a new build is
// seen on the next visit, and the cached copy answers when there is no
// network or it does not answer in time.
"use strict";
const cacheName = "tavlomir-version";
const offline = [/*tavlomir-offline*/];
// How long the page waits for the network before the cached copy answers.
const networkWaitMs = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(offline)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tavlomir-") && n !== cacheName)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

function hashed(url) {
  return /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(url.pathname);
}

async function cacheFirst(request) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(request);
  if (kept) {
    return kept;
  }
  const answer = await fetch(request);
  if (answer.ok) {
    await cache.put(request, answer.clone());
  }
  return answer;
}

async function networkFirst(request, key) {
  const cache = await caches.open(cacheName);
  try {
    const answer = await Promise.race([
      fetch(request),
      new Promise((_, fail) => setTimeout(() => fail(new Error("the network is slow")), networkWaitMs)),
    ]);
    if (answer.ok) {
      await cache.put(key, answer.clone());
    }
    return answer;
  } catch (error) {
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) {
      return kept;
    }
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  if (hashed(url)) {
    event.respondWith(cacheFirst(request));
  } else if (request.mode === "navigate") {
    event.respondWith(networkFirst(request, new URL("./", self.registration.scope).href));
  } else {
    event.respondWith(networkFirst(request, request));
  }
});

// The game's service worker: keeps this build's files so the game plays with no network after
// the first visit. A new build has a new cache name (assemble.mjs writes it and the file list
// below, each file with its SHA-256), so the browser installs the new worker, which keeps every
// file of the new build, then removes every older cache of the game once it takes over.
//
// The page registers the worker once it has drawn, when it has fetched its own files already:
// the worker takes each from the browser's cache, and from the network only when it is not
// there or is not this build's file (the hash says), so a first visit fetches each file once.
"use strict";
const CACHE = "trayfall-@BUILD@";
const FILES = @FILES@;

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// This build's `url`: from the browser's cache when it holds this build's file, else fetched.
async function fetchFile(url, hash) {
  try {
    const cached = await fetch(new Request(url, { cache: "force-cache" }));
    if (cached.ok && (await sha256(cached)) === hash) return cached;
  } catch (e) {
    // not to be had from the cache: fetched below
  }
  const fresh = await fetch(new Request(url, { cache: "reload" }));
  if (!fresh.ok) throw new Error(`${url}: HTTP ${fresh.status}`);
  // A server that has moved on to a newer build: this worker keeps nothing of a mixed one.
  if ((await sha256(fresh)) !== hash) throw new Error(`${url} is not this build's file`);
  return fresh;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Files with the same contents ("./" and "index.html") are fetched once and kept under each
    // name.
    // The icons are left to be kept as they pass through the worker: the browser fetches them for
    // itself (the tab's icon, the home screen's), past this worker and its cache, and the game
    // plays without them.
    const byHash = new Map();
    for (const [url, hash] of FILES) {
      if (!url.endsWith(".png")) byHash.set(hash, [...(byHash.get(hash) || []), url]);
    }
    await Promise.all([...byHash].map(async ([hash, urls]) => {
      const response = await fetchFile(urls[0], hash);
      await Promise.all(urls.map((url) => cache.put(url, response.clone())));
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("trayfall-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// This build's files by path, for keeping what passes through.
const LISTED = new Map(FILES.map(([url, hash]) => [new URL(url, self.location).pathname, hash]));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    const hash = LISTED.get(url.pathname);
    if (hash && response.ok) {
      const copy = response.clone();
      event.waitUntil(sha256(copy).then((got) => (got === hash ? cache.put(url.pathname, copy) : undefined)));
    }
    return response;
  })());
});

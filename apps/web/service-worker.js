// Keeps the page, the program and the asset pack in the browser's cache, so that a second
// visit plays without the network. The cache is named after the build's content: a new build
// installs beside the old one in the background and waits. It takes over once no page of the
// old build is open (the next launch), or when a page at a safe point asks it to ("take-over")
// and then reloads; a running page is never handed files of another build.
const CACHE = "furbish-@VERSION@";
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

// Active means no page uses an older build any more: its cache can go.
self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("furbish-") && n !== CACHE).map((n) => caches.delete(n)))));
});

// The page's own files come from the cache (a page address with options is still the page);
// anything else, such as a script named in the address, from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === "navigate";
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(page ? "./" : request, {ignoreSearch: page}))
      .then((hit) => hit || fetch(request)));
});

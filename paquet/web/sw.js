// The worker that keeps the hosted pages for offline play: it caches them all at
// its install and answers from that cache first. Its cache is named after the
// files' own bytes, so a new release replaces it whole; its files come from the
// network, never from the browser's HTTP cache, which may hold the last release's
// as fresh whatever the host sends. Each worker answers from its own cache only.
"use strict";
const CACHE = "nim-@EMPREINTE@";
const FICHIERS = [@FICHIERS@];

self.addEventListener("install", (e) => {
    const neufs = FICHIERS.map((f) => new Request(f, {cache: "reload"}));
    e.waitUntil(caches.open(CACHE).then((c) => c.addAll(neufs)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (e) => {
    e.waitUntil(caches.keys()
        .then((noms) => Promise.all(noms.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (e) => {
    if (e.request.method !== "GET") {
        return;
    }
    // The site's folder itself is its index.
    const demande = new URL(e.request.url).pathname.endsWith("/") ? "index.html" : e.request;
    e.respondWith(caches.open(CACHE).then((c) => c.match(demande, {ignoreSearch: true}))
        .then((trouve) => trouve ?? fetch(e.request)));
});

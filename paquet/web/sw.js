// The worker that keeps the hosted pages for offline play: it caches them all at
// its install and answers from that cache first. Its cache is named after the
// files' own bytes, so a new release replaces it whole; its files come from the
// network, never from the browser's HTTP cache, which may hold the last release's
// as fresh whatever the host sends. Each worker answers from its own cache only.
//
// A host may serve the pages at clean addresses: GAME for GAME.html, the
// folder for index.html, the file's name redirected there. A browser shows no page
// that a worker answers with a redirected response, so a file that came through a
// redirect is kept as a response of its own (same body, same headers), under its
// name and under the address it came from; and a page is found by either address.
"use strict";
const CACHE = "nim-@EMPREINTE@";
const FICHIERS = [@FICHIERS@];

async function garder(cache, nom) {
    const reponse = await fetch(new Request(nom, {cache: "reload"}));
    if (!reponse.ok) {
        throw new TypeError(`${nom}: ${reponse.status}`);
    }
    if (!reponse.redirected) {
        return cache.put(nom, reponse);
    }
    const corps = await reponse.arrayBuffer();
    const propre = () => new Response(corps, {status: reponse.status, statusText: reponse.statusText,
                                              headers: reponse.headers});
    return Promise.all([cache.put(nom, propre()), cache.put(reponse.url, propre())]);
}

self.addEventListener("install", (e) => {
    e.waitUntil(caches.open(CACHE).then((c) => Promise.all(FICHIERS.map((f) => garder(c, f))))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (e) => {
    e.waitUntil(caches.keys()
        .then((noms) => Promise.all(noms.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

// The file of the site that an address names, whatever its query: the folder is
// the index, and NAME is NAME.html; null for any other address.
function fichier(adresse) {
    const chemin = new URL(adresse).pathname;
    const portee = new URL(self.registration.scope).pathname;
    if (!chemin.startsWith(portee)) {
        return null;
    }
    let nom;
    try {
        nom = decodeURIComponent(chemin.slice(portee.length));
    } catch {
        return null;  // no file of ours has a malformed name
    }
    return nom === "" ? "index.html" : FICHIERS.includes(nom) ? nom
        : FICHIERS.includes(`${nom}.html`) ? `${nom}.html` : null;
}

self.addEventListener("fetch", (e) => {
    if (e.request.method !== "GET") {
        return;
    }
    const nom = fichier(e.request.url);
    e.respondWith(caches.open(CACHE).then((c) => c.match(nom ?? e.request, {ignoreSearch: true}))
        .then((trouve) => trouve ?? fetch(e.request)));
});

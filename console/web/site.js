// Hosted over http(s), the pages are one app that installs and plays offline: its
// manifest and the worker that caches the pages sit beside them. From disk, or
// copied alone, a page asks for nothing and registers nothing. The manifest is the
// pages' language's, which names the app in it and starts it in it.
"use strict";
function manifeste_en(code) {
    const lien = document.querySelector('link[rel="manifest"]');
    if (lien) {
        lien.href = code !== "fr" && code in TEXTES ? `manifest-${code}.webmanifest` : "manifest.webmanifest";
    }
}
const hebergee = location.protocol === "https:" || location.protocol === "http:";
if (hebergee) {
    // The tab's icon, which a browser would otherwise ask the host for as /favicon.ico.
    const icone = document.createElement("link");
    icone.rel = "icon";
    icone.type = "image/png";
    icone.setAttribute("sizes", "192x192");
    icone.href = "site-192.png";
    document.head.append(icone);
}
if (hebergee && "serviceWorker" in navigator) {
    const manifeste = document.createElement("link");
    manifeste.rel = "manifest";
    manifeste.href = "manifest.webmanifest";
    document.head.append(manifeste);
    navigator.serviceWorker.register("sw.js").catch(() => {
        // a page hosted alone: it plays all the same, online only
    });
}

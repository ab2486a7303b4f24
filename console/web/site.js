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

// Whether a registration's worker keeps the site's files: at once when one is
// active, else once the new one is (true) or has failed to install (false).
function garde(inscription) {
    const travailleur = inscription.installing ?? inscription.waiting;
    if (inscription.active || !travailleur) {
        return inscription.active !== null;
    }
    return new Promise((fini) => {
        const suivre = () => {
            if (travailleur.state === "activated" || travailleur.state === "redundant") {
                fini(inscription.active !== null);
            }
        };
        travailleur.addEventListener("statechange", suivre);
        suivre();
    });
}

// Whether the site plays offline, once that is known: "garde" when its worker keeps
// it; "en_ligne" hosted where none does (a browser without workers, a host without
// the worker's file or whose worker the browser refuses); "disque" from disk; and
// null under any other address, of which the page cannot tell.
const hors_ligne = (() => {
    if (location.protocol === "file:") {
        return Promise.resolve("disque");
    }
    if (location.protocol !== "https:" && location.protocol !== "http:") {
        return Promise.resolve(null);
    }
    if (!("serviceWorker" in navigator)) {
        return Promise.resolve("en_ligne");
    }
    const manifeste = document.createElement("link");
    manifeste.rel = "manifest";
    manifeste.href = "manifest.webmanifest";
    document.head.append(manifeste);
    // A page hosted alone registers no worker: it plays all the same, online only.
    return navigator.serviceWorker.register("sw.js").then(garde, () => false)
        .then((gardee) => (gardee ? "garde" : "en_ligne"));
})();

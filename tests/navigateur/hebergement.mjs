// The site hosted as a host serves it: the zip's folder over http from 127.0.0.1.
// Its worker takes the pages, so that they load and play with the network off; the
// site is an installable app; and a host whose policy forbids the page's script
// gets a page that says the game could not start.
import {spawnSync} from "node:child_process";
import {createHash} from "node:crypto";
import {cpSync, mkdtempSync, readFileSync, readdirSync, writeFileSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {basename, extname, join, normalize} from "node:path";
import {pathToFileURL} from "node:url";

import {MOTEUR} from "./chromium.mjs";
import {SANS_LANGUE, environnement_en_locale} from "./locale.mjs";
import {Echec, JEUX, LANGUES, derouler, dossiers, journal, texte_du_catalogue, verifier} from "./outils.mjs";

const TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
               ".webmanifest": "application/manifest+json", ".png": "image/png"};
// A text of the pages' own words.
const mot = (nom, langue = null) => texte_du_catalogue(nom, langue, "page");
// Hosts' own policies, as a header under a folder of their name: one that forbids
// the inline script, one that forbids WebAssembly; what the page then says, in
// French first (without its script, the page says it in every language).
const POLITIQUES = {
    "sans-script": ["script-src 'self'", mot("panne_script")],
    "sans-wasm": ["script-src 'unsafe-inline'", mot("panne") + mot("wasm")],
};

// The policy that the README gives hosts, sent on every response.
const POLITIQUE_DES_HOTES = readFileSync(new URL("../../README.md", import.meta.url), "utf8")
    .match(/^ {4}(default-src '[a-z]+';.*)$/m)[1];

// Serves the folder that `dossier()` names at each request, as nginx and Apache
// serve files: `Last-Modified` (days back) and `ETag`, a 304 to a request that has
// them, and the `entetes` given on every response.
function servir_comme_un_hote(dossier, entetes = {}) {
    const date = new Date(Date.now() - 5 * 86400000).toUTCString();
    const serveur = createServer((demande, reponse) => {
        let chemin = normalize(decodeURIComponent(new URL(demande.url, "http://h").pathname));
        if (chemin.endsWith("/")) {
            chemin += "index.html";
        }
        let corps;
        try {
            corps = readFileSync(join(dossier(), chemin));
        } catch {
            reponse.writeHead(404, entetes).end();
            return;
        }
        const etiquette = `"${createHash("sha256").update(corps).digest("hex").slice(0, 16)}"`;
        const tous = {...entetes, "Last-Modified": date, "ETag": etiquette,
                      "Content-Type": TYPES[extname(chemin)] ?? "application/octet-stream"};
        if (demande.headers["if-none-match"] === etiquette ||
            (!demande.headers["if-none-match"] && demande.headers["if-modified-since"] === date)) {
            reponse.writeHead(304, tous).end();
            return;
        }
        reponse.writeHead(200, tous).end(corps);
    });
    return new Promise((pret) => serveur.listen(0, "127.0.0.1", () => pret(serveur)));
}

// Serves the folder; under /POLICY/, with that host's policy as a header.
function servir(dossier) {
    const serveur = createServer((demande, reponse) => {
        let chemin = decodeURIComponent(new URL(demande.url, "http://h").pathname);
        const strict = POLITIQUES[chemin.split("/")[1]]?.[0];
        chemin = normalize(strict ? chemin.slice(chemin.indexOf("/", 1)) : chemin);
        if (chemin.endsWith("/")) {
            chemin += "index.html";
        }
        let corps;
        try {
            corps = readFileSync(join(dossier, chemin));
        } catch {
            reponse.writeHead(404).end();
            return;
        }
        const entetes = {"Content-Type": TYPES[extname(chemin)] ?? "application/octet-stream"};
        if (strict) {
            entetes["Content-Security-Policy"] = strict;
        }
        reponse.writeHead(200, entetes).end(corps);
    });
    return new Promise((pret) => serveur.listen(0, "127.0.0.1", () => pret(serveur)));
}

// A host that notes each request, with the status it got. With `propres`, a host of
// clean addresses, as static hosts that hide `.html` serve a site: NAME answers with
// NAME.html and the folder with its index.html, while NAME.html and index.html
// redirect there (by `propres`, a redirect's status, the query kept). The files of
// `absents` it lacks, those of `en_texte` it sends as plain text, and `entetes` go
// with every response.
export function servir_en_notant(dossier, {propres = null, absents = [], en_texte = [], entetes = {}} = {}) {
    const requetes = [];
    const serveur = createServer((demande, reponse) => {
        const adresse = new URL(demande.url, "http://h");
        const chemin = normalize(decodeURIComponent(adresse.pathname));
        const propre = propres === null ? null : chemin.endsWith("/index.html") ? chemin.slice(0, -"index.html".length)
            : chemin.endsWith(".html") ? chemin.slice(0, -".html".length) : null;
        if (propre !== null) {
            requetes.push({chemin, statut: propres});
            reponse.writeHead(propres, {...entetes, "Location": propre + adresse.search}).end();
            return;
        }
        const fichier = chemin.endsWith("/") ? chemin + "index.html"
            : propres !== null && extname(chemin) === "" ? chemin + ".html" : chemin;
        let corps;
        try {
            if (absents.includes(fichier)) {
                throw new Error(`${fichier}: not on this host`);
            }
            corps = readFileSync(join(dossier, fichier));
        } catch {
            requetes.push({chemin, statut: 404});
            reponse.writeHead(404, entetes).end();
            return;
        }
        requetes.push({chemin, statut: 200});
        const type = en_texte.includes(fichier) ? "text/plain" : TYPES[extname(fichier)] ?? "application/octet-stream";
        reponse.writeHead(200, {...entetes, "Content-Type": type}).end(corps);
    });
    return new Promise((pret) => serveur.listen(0, "127.0.0.1", () => pret({serveur, requetes})));
}

export function deballer(zip) {
    const dossier = mkdtempSync(join(tmpdir(), "nim-site-"));
    dossiers.push(dossier);
    const tar = spawnSync("cmake", ["-E", "tar", "xf", zip],
                          {cwd: dossier, env: environnement_en_locale(SANS_LANGUE)});
    verifier(tar.status === 0, `the zip does not unpack: ${tar.stderr}`);
    return join(dossier, readdirSync(dossier)[0]);
}

export async function attendre_que(page, condition, message, delai = 10000, ...args) {
    try {
        await page.waitForFunction(condition, {timeout: delai}, ...args);
    } catch {
        throw new Echec(message);
    }
}

// A release B beside release A: one byte of a page changed, and the worker of a new
// release, whose cache is named anew as the build names it after the files (by a
// word that no release's hexadecimal name can start with).
function release_b(a) {
    const b = mkdtempSync(join(tmpdir(), "nim-site-b-"));
    dossiers.push(b);
    cpSync(a, b, {recursive: true});
    const page = join(b, "multiheap.html");
    writeFileSync(page, readFileSync(page, "utf8").replace('content="#000000"', 'content="#000001"'));
    const sw = join(b, "sw.js");
    writeFileSync(sw, readFileSync(sw, "utf8").replace(/const CACHE = "nim-/, 'const CACHE = "nim-release-b-'));
    return b;
}

const couleur = (page) => page.$eval('meta[name="theme-color"]', (m) => m.content);

// A new release served at the same address reaches a player whose site is installed,
// by the second reload, whatever caching headers the host sends; offline, it stays.
export async function nouvelle_release(navigateur, zip, entete) {
    const a = deballer(zip);
    const b = release_b(a);
    let servi = a;
    const entetes = {aucun: {}, "max-age": {"Cache-Control": "max-age=15"}, "no-cache": {"Cache-Control": "no-cache"}}[entete];
    const serveur = await servir_comme_un_hote(() => servi, entetes);
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        const page = await navigateur.newPage();
        await page.goto(`${racine}/multiheap.html`);
        await attendre_que(page, () => navigator.serviceWorker?.controller != null,
                           "no service worker took control of the hosted site");
        await page.reload();
        verifier(await couleur(page) === "#000000", "release A is not what the site shows");
        servi = b;
        // At the first reload the old worker answers and the new one installs; once it
        // has replaced the old cache by its own, the second reload is B's.
        await page.reload();
        await attendre_que(page, async () => {
            const noms = await caches.keys();
            return noms.length === 1 && noms[0].startsWith("nim-release-b-");
        }, `${entete}: the new release's worker did not take over after a reload`);
        await page.reload();
        verifier(await couleur(page) === "#000001", `${entete}: release A still shows at the second reload`);
        await hors_ligne(serveur);
        await page.reload();
        verifier(await couleur(page) === "#000001", `${entete}: offline, the site shows release A again`);
        await page.close();
    } finally {
        serveur.close();
        serveur.closeAllConnections();
    }
}

// Served with the README's policy as a header on every response, the worker's
// file included: the worker becomes ready, the site is installable, and a game
// plays with the network off.
export async function politique_des_hotes(navigateur, zip) {
    const dossier = deballer(zip);
    const serveur = await servir_comme_un_hote(() => dossier, {"Content-Security-Policy": POLITIQUE_DES_HOTES});
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        const page = await navigateur.newPage();
        const refus = [];
        page.on("console", (m) => { if (/Content Security Policy|violat/i.test(m.text())) refus.push(m.text()); });
        await page.goto(`${racine}/index.html`);
        await attendre_que(page, async () => (await navigator.serviceWorker.ready) != null &&
                           navigator.serviceWorker.controller != null,
                           "under the hosts' policy, the worker never became ready");
        await installable_et_hors_ligne(page, serveur, `${racine}/singleheap.html`, "under the hosts' policy");
        verifier(refus.length === 0, `the policy refused: ${refus.join("; ")}`);
        await page.close();
    } finally {
        serveur.close();
        serveur.closeAllConnections();
    }
}

// The network off, in every engine alike: the host stops answering, its open
// connections cut.
function hors_ligne(serveur) {
    return new Promise((fait) => {
        serveur.close(() => fait());
        serveur.closeAllConnections();
    });
}

// The site is an installable app, where the engine can say (Chromium), and with
// the host gone a game at `adresse` plays to its first move.
async function installable_et_hors_ligne(page, serveur, adresse, comment) {
    if (MOTEUR === "chromium") {
        await installable(page);
    }
    await hors_ligne(serveur);
    await page.goto(adresse);
    await derouler(page, ["1", "1", "1", "1"]);
    const log = await journal(page);
    // The game of the address, its title and its first move's question, French.
    const jeu = basename(new URL(adresse).pathname, ".html");
    const texte = (nom) => texte_du_catalogue(nom, null, jeu);
    const coup = jeu === "multiheap" ? "question_nombre" : "question_retrait";
    verifier(log.includes(texte("intro_titre")) && log.endsWith(texte(coup)),
             `${comment}, offline, the game did not play to its first move: ${JSON.stringify(log.slice(-120))}`);
}

async function installable(page) {
    const cdp = await page.createCDPSession();
    let erreurs = null;
    for (let essai = 0; essai < 50; essai++) {
        const r = await cdp.send("Page.getInstallabilityErrors");
        erreurs = r.installabilityErrors;
        if (erreurs.length === 0) {
            break;
        }
        await new Promise((fait) => setTimeout(fait, 200));
    }
    verifier(erreurs.length === 0, `not installable: ${JSON.stringify(erreurs)}`);
}

export async function hebergement(navigateur, zip) {
    const serveur = await servir(deballer(zip));
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        // A host that forbids what the page needs: it says the game could not start, and why.
        for (const [nom, [, pourquoi]] of Object.entries(POLITIQUES)) {
            const strict = await navigateur.createBrowserContext();
            const refusee = await strict.newPage();
            await refusee.goto(`${racine}/${nom}/multiheap.html`);
            if (nom === "sans-wasm" && MOTEUR === "webkit") {
                // WebKitGTK does not hold WebAssembly to 'wasm-unsafe-eval': there the game plays.
                await attendre_que(refusee, () => document.body.dataset.attente === "ligne",
                                   `${nom}: WebKit allows the WebAssembly, yet the game did not start`);
                await strict.close();
                continue;
            }
            await attendre_que(refusee, () => {
                const p = document.getElementById("panne");
                return !p.hidden && getComputedStyle(p).visibility === "visible";
            }, `${nom}: the page does not say that the game could not start`);
            const dit = await refusee.$eval("#panne", (p) => p.textContent);
            verifier(dit.startsWith(pourquoi),
                     `${nom}: the page says ${JSON.stringify(dit)}`);
            const visible = await refusee.$eval("body", (b) => b.innerText);
            verifier(!visible.includes(mot("fin")), `${nom}: the page says the game ended`);
            await strict.close();
        }

        // In German, the app is German: the manifest the index and a game link to
        // names it in German and starts it in German.
        for (const adresse of ["index.html?lang=de", "multiheap.html?lang=de"]) {
            const allemande = await navigateur.newPage();
            await allemande.goto(`${racine}/${adresse}`);
            await attendre_que(allemande, () => document.documentElement.lang === "de",
                               `${adresse}: the page is not in German`);
            const lien = await allemande.$eval('link[rel="manifest"]', (l) => l.getAttribute("href"));
            const manifeste = lien === null ? {} : await (await fetch(`${racine}/${lien}`)).json();
            verifier(manifeste.lang === "de" && manifeste.name === mot("titre_index", "de")
                     && manifeste.start_url === "index.html?lang=de",
                     `${adresse}: the page's manifest (${lien}) is ${JSON.stringify(manifeste)}`);
            await allemande.close();
        }

        // The site: its worker takes control, and the manifest makes it an app.
        const page = await navigateur.newPage();
        await page.goto(`${racine}/index.html`);
        await attendre_que(page, () => navigator.serviceWorker?.controller != null,
                           "no service worker took control of the hosted site");
        await installable_et_hors_ligne(page, serveur, `${racine}/multiheap.html`, "hosted");
        await page.close();
    } finally {
        serveur.close();
        serveur.closeAllConnections();
    }
}

// What a page of the site shows, as a person sees it: the index, its title and its
// section in its language; a game, its introduction and its first question.
async function montre(page, quoi, comment) {
    if (quoi === "index") {
        const vue = await page.evaluate(() => ({
            titre: document.title,
            section: document.querySelector("main > section:not([hidden]) h1")?.textContent ?? null,
        })).catch((e) => ({titre: null, section: `${e.message}`}));
        verifier(vue.titre === mot("titre_index") && vue.section === mot("titre_index"),
                 `${comment}: the index does not show (title ${JSON.stringify(vue.titre)}, ${vue.section})`);
        return;
    }
    const attente = await page.waitForFunction(() => document.body?.dataset.attente ?? null, {timeout: 10000})
        .then((p) => p.jsonValue(), () => null);
    const log = attente === null ? "" : await journal(page);
    verifier(attente === "ligne" && log.includes(texte_du_catalogue("intro_titre", null, quoi)),
             `${comment}: ${quoi} does not show its game (${JSON.stringify(log.slice(0, 80))})`);
}

// Goes to an address of the site: a navigation that the browser refuses (a worker's
// answer it will not show) is a failure that says where.
async function aller(page, adresse, comment) {
    try {
        await page.goto(adresse);
    } catch (erreur) {
        throw new Echec(`${comment}: ${adresse} does not load: ${erreur.message}`);
    }
}

// The site on a host of clean addresses, whose redirects have the status
// `redirection` (301, 308): once its worker keeps it, the index's
// links, a reload of the folder and of a game, and, with the host stopped, every
// address of a page, the clean one and the file's, show the page.
export async function adresses_propres(navigateur, zip, redirection) {
    const statut = Number(redirection);
    const {serveur, requetes} = await servir_en_notant(deballer(zip), {propres: statut});
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        const page = await navigateur.newPage();
        await aller(page, `${racine}/`, "the host's folder");
        await attendre_que(page, () => navigator.serviceWorker?.controller != null,
                           "no service worker took control of the site on a host of clean addresses");
        verifier(requetes.some((r) => r.statut === statut), "the host redirected nothing: the case tests nothing");
        try {
            await page.reload();
        } catch (erreur) {
            throw new Echec(`a reload of the folder fails: ${erreur.message}`);
        }
        await montre(page, "index", "a reload of the folder");
        for (const jeu of JEUX) {
            await aller(page, `${racine}/`, "the folder");
            try {
                await Promise.all([page.waitForNavigation(), page.click(`a[href="${jeu}.html?lang=fr"]`)]);
            } catch (erreur) {
                throw new Echec(`the index's link to ${jeu} fails: ${erreur.message}`);
            }
            await montre(page, jeu, `the index's link to ${jeu}`);
            try {
                await page.reload();
            } catch (erreur) {
                throw new Echec(`a reload of ${jeu} fails: ${erreur.message}`);
            }
            await montre(page, jeu, `a reload of ${jeu}`);
        }
        await hors_ligne(serveur);
        const adresses = {"/": "index", "/index.html": "index", "/index.html?lang=fr": "index",
                          "/multiheap": "multiheap", "/multiheap.html?lang=fr": "multiheap",
                          "/singleheap": "singleheap", "/singleheap.html": "singleheap"};
        for (const [adresse, quoi] of Object.entries(adresses)) {
            await aller(page, racine + adresse, "offline");
            await montre(page, quoi, `offline, ${adresse}`);
        }
        await page.close();
    } finally {
        serveur.close();
        serveur.closeAllConnections();
    }
}

// What the page's own policy lets a script of the page fetch, hosted: the site's
// icons and an inlined one (img-src, for the page's own), and nothing else; each
// kind of fetch, the address it asks for, and whether it may.
const FETCHES = [
    ["img", "site-192.png", true],
    ["img", "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7", true],
    ["img", "http://127.0.0.1:1/autre.png", false],
    ["fetch", "manifest.webmanifest", false],
    ["iframe", "index.html", false],
    ["object", "site-512.png", false],
    ["script", "essai.js", false],
    ["style", "essai.css", false],
    ["font", "essai.woff2", false],
    ["audio", "essai.ogg", false],
    ["base", "http://127.0.0.1:1/", false],
];

// In the page: asks for `adresse` by `genre`, and says "permis" once it came, or the
// directive that refused it; "rien" when neither came within a few seconds.
function essayer(genre, adresse) {
    return new Promise((fini) => {
        document.addEventListener("securitypolicyviolation", (e) => fini(`refuse (${e.effectiveDirective})`));
        const permis = () => fini("permis");
        const element = (nom, proprietes) => {
            const e = Object.assign(document.createElement(nom), {onload: permis}, proprietes);
            document.body.append(e);
            return e;
        };
        if (genre === "img") {
            element("img", {src: adresse});
        } else if (genre === "fetch") {
            fetch(adresse).then(permis, () => {});
        } else if (genre === "iframe") {
            // A refused frame loads too, empty (WebKit): the page came if it has its title.
            element("iframe", {src: adresse, onload: (e) => e.target.contentDocument?.title && permis()});
        } else if (genre === "object") {
            element("object", {data: adresse, type: "image/png"});
        } else if (genre === "script") {
            element("script", {src: adresse});
        } else if (genre === "style") {
            element("link", {rel: "stylesheet", href: adresse});
        } else if (genre === "font") {
            new FontFace("essai", `url(${adresse})`).load().then(permis, () => {});
        } else if (genre === "audio") {
            element("audio", {src: adresse, preload: "auto", oncanplay: permis});
        } else if (genre === "base") {
            document.head.append(Object.assign(document.createElement("base"), {href: adresse}));
            queueMicrotask(() => document.baseURI.startsWith(adresse) && permis());
        }
        setTimeout(() => fini("rien"), 5000);
    });
}

export async function politique_de_la_page(navigateur, zip) {
    const {serveur} = await servir_en_notant(deballer(zip));
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        const ecarts = [];
        for (const [genre, adresse, permis] of FETCHES) {
            // A page a fetch, so that none is answered by the last one's (an iframe's
            // load, a base address).
            const page = await navigateur.newPage();
            await page.goto(`${racine}/multiheap.html`);
            await attendre_que(page, () => document.body.dataset.attente === "ligne", "the game does not start");
            const vu = await page.evaluate(essayer, genre, adresse);
            if ((vu === "permis") !== permis || vu === "rien") {
                ecarts.push(`${genre} ${adresse}: ${vu}, expected ${permis ? "permis" : "refuse"}`);
            }
            await page.close();
        }
        verifier(ecarts.length === 0, `the page's policy:\n  ${ecarts.join("\n  ")}`);
    } finally {
        serveur.close();
        serveur.closeAllConnections();
    }
}

// What the index says of offline play, as each host and browser leave it: the
// promise once the worker keeps the site; otherwise what is true of it, by the
// page's catalogue (null: nothing at all), and, with JavaScript off, that the games
// need it. Each case: the host's quirks, a script run before the page's, or none.
const PROMESSES = {
    "garde": {attendu: "index_garde"},
    "disque": {attendu: "index_disque"},
    // a host that has the pages but not the worker's file
    "sans-fichier-du-travailleur": {hote: {absents: ["/sw.js"]}, attendu: "index_en_ligne"},
    // a host that sends the worker as text, which no browser registers
    "travailleur-refuse": {hote: {en_texte: ["/sw.js"]}, attendu: "index_en_ligne"},
    // a browser without service workers (turned off, or none in that context)
    "sans-service-worker": {avant: () => { delete Navigator.prototype.serviceWorker; }, attendu: "index_en_ligne"},
    // a host whose policy forbids the page's script
    "sans-script": {hote: {entetes: {"Content-Security-Policy": "script-src 'self'"}}, attendu: null},
    "sans-javascript": {javascript: false, attendu: null, sans_script: "index_sans_script"},
};

export async function promesse_hors_ligne(navigateur, zip, cas) {
    const {hote = {}, avant, javascript = true, attendu, sans_script} = PROMESSES[cas];
    const site = deballer(zip);
    const serveur = cas === "disque" ? null : (await servir_en_notant(site, hote)).serveur;
    const racine = serveur === null ? pathToFileURL(site).href : `http://127.0.0.1:${serveur.address().port}`;
    try {
        const page = await navigateur.newPage();
        if (avant) {
            await page.evaluateOnNewDocument(avant);
        }
        if (!javascript) {
            await page.setJavaScriptEnabled(false);
        }
        // The index in French, the browser's language, and then asked for in German.
        for (const langue of attendu === null ? ["fr"] : ["fr", "de"]) {
            await page.goto(`${racine}/index.html${langue === "fr" ? "" : `?lang=${langue}`}`);
            if (attendu !== null) {
                await attendre_que(page, () => {
                    const avis = document.getElementById("hors-ligne");
                    return !avis.hidden && avis.textContent !== "";
                }, `${cas} (${langue}): the index says nothing of offline play`);
            } else {
                await attendre_que(page, () => document.readyState === "complete", `${cas}: the index does not load`);
            }
            const vue = await page.evaluate(() => ({
                avis: document.getElementById("hors-ligne").hidden ? null : document.getElementById("hors-ligne").textContent,
                visible: document.body.innerText,
            }));
            const dit = attendu === null ? null : mot(attendu, langue);
            verifier(vue.avis === dit, `${cas} (${langue}): the index says ${JSON.stringify(vue.avis)}, not ${JSON.stringify(dit)}`);
            // The promise, in any language, nowhere but where the worker keeps the site.
            const promesses = LANGUES.filter((l) => vue.visible.includes(mot("index_garde", l)));
            verifier(cas === "garde" ? promesses.length === 1 : promesses.length === 0,
                     `${cas} (${langue}): the index promises offline play in ${promesses.join(", ") || "no language"}`);
            if (sans_script) {
                verifier(vue.visible.includes(mot(sans_script, langue)), `${cas}: the index does not say that the games need JavaScript`);
            }
        }
        await page.close();
    } finally {
        serveur?.close();
        serveur?.closeAllConnections();
    }
}

// A long session in one page, in each engine: a player who replays the same game
// again and again in display mode 1, which keeps every game in the log, for 20,000
// answers (a line at a question or a key at a key wait). At 30, a quarter, half
// and all of the answers: the time from each answer to the next wait painted, by
// the page's own clock (the median and the slowest of the 30 answers before that
// point); the memory of the page's process (in Firefox also after a collection
// forced from its chrome context); the log's lines and nodes. Beside them, an
// empty page's frame: how soon a browser paints after a key, whatever the page.
//
// usage: node bench/session.mjs [PAGES_FOLDER [ANSWERS [ENGINES]]]
//        (default build/web, 20000, chromium,firefox,webkit)
//
// Needs the pages and the catalogues' texts beside them (cmake --preset web &&
// cmake --build --preset web; or $NIM_TEXTES), the test folder's packages (npm ci
// in tests/navigateur), Firefox ESR ($FIREFOX or Debian's) and WebKitGTK's
// WebKitWebDriver with Xvfb, as for the browser tests. Targets:
// every answer painted at the first frame after it (under 1.5 times the empty
// page's frame); the page's memory flat once the log is capped (at the last point
// within 10% of the half-way one; Firefox's live heap once collected).
import {spawnSync} from "node:child_process";
import {readFileSync, readdirSync} from "node:fs";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";

const dossier = resolve(process.argv[2] ?? "build/web");
const REPONSES = Number(process.argv[3] ?? 20000);
const MOTEURS = (process.argv[4] ?? "chromium,firefox,webkit").split(",");
const FENETRE = 30;  // the answers timed before each point
// Where the answers are counted: 30, a quarter, half, all.
const POINTS = [...new Set([FENETRE, REPONSES / 4, REPONSES / 2, REPONSES].map(Math.round))]
    .filter((p) => p >= FENETRE).sort((a, b) => a - b);
const SONDE_MS = 250;

const mediane = (t) => [...t].sort((a, b) => a - b)[Math.floor(t.length / 2)];
const mio = (ko) => (ko / 1024).toFixed(1);

// ---- the parent: one child process an engine, each with its own NIM_MOTEUR ----

if (process.env.NIM_SESSION_ENFANT === undefined) {
    if (!(REPONSES >= FENETRE)) {
        console.log(`usage: node bench/session.mjs [PAGES_FOLDER [ANSWERS >= ${FENETRE} [ENGINES]]]`);
        process.exit(2);
    }
    const debut = performance.now();
    let echecs = 0;
    for (const moteur of MOTEURS) {
        const t = performance.now();
        const r = spawnSync(process.execPath, process.argv.slice(1), {
            stdio: "inherit", env: {...process.env, NIM_MOTEUR: moteur, NIM_SESSION_ENFANT: "1"}});
        echecs += r.status === 0 ? 0 : 1;
        console.log(`${moteur}: ${((performance.now() - t) / 1000).toFixed(0)} s` +
                    (r.status === 0 ? "" : `, stopped (exit status ${r.status ?? r.signal})`) + "\n");
    }
    console.log(`run time: ${((performance.now() - debut) / 1000).toFixed(0)} s for ` +
                `${MOTEURS.length} engines, ${REPONSES} answers a page`);
    process.exit(echecs === 0 ? 0 : 1);
}

// ---- the child: one engine ----

// The catalogues' texts, which the web build writes beside the pages.
process.env.NIM_TEXTES ??= join(dossier, "textes.json");
const {lancer, MOTEUR} = await import(new URL("../tests/navigateur/chromium.mjs", import.meta.url));
const {texte_du_catalogue, derniere_ligne} = await import(new URL("../tests/navigateur/outils.mjs",
                                                                   import.meta.url));

// What the player answers to each question, named by its catalogue text: the
// settings once, then in every game the first player, a move of one match (from
// the heap of one in multiheap's classic heaps), a stop at the next move and the
// same game again. A question given a list takes its answers in turn.
const QUESTIONS = {
    multiheap: {question_affichage: ["1"], question_config: ["1"], question_dernier: ["1"],
                question_premier: ["1"], question_nombre: ["1", "0"], question_paquet: ["1"],
                question_rejouer: ["1"]},
    singleheap: {question_affichage: ["1"], question_config: ["1"], question_regle: ["1"],
                 question_premier: ["1"], question_retrait: ["1", "0"], question_rejouer: ["1"]},
};

// The questions' prompt lines, as the log shows them at a question, with their answers.
const reponses_du_jeu = (jeu) => Object.entries(QUESTIONS[jeu]).map(
    ([nom, reponses]) => [derniere_ligne(texte_du_catalogue(nom, null, jeu)).trim(), reponses]);

// Runs in the page: plays as the player does, from inside the page so that no
// round trip to the driver comes between two answers. Each answer is typed into the
// field and its key (Enter, or "x" at a key wait) dispatched on it; the page's
// clock stamps it then, when the next wait shows (its script), at the next frame
// (rAF) and once that frame is painted (a message posted from the rAF, which runs
// after the frame's layout and paint). `jouer(n, mesure)` plays up to answer n,
// waiting for the paint of each answer past `mesure` only: before that, the next
// answer follows as soon as the page waits, after a task's yield.
function installer(questions) {
    const champ = document.getElementById("reponse");
    const journal = document.getElementById("journal");
    const tours = questions.map(() => 0);
    const canal = new MessageChannel();
    let apres_message = null;
    canal.port1.onmessage = () => apres_message();
    const ceder = () => new Promise((fait) => { apres_message = fait; canal.port2.postMessage(0); });
    const s = window.__session = {faites: 0, pret: true, erreur: null, mesures: []};

    // The log's last line (a question's prompt: no line end), read from its end.
    function derniere() {
        const w = document.createTreeWalker(journal, NodeFilter.SHOW_TEXT);
        let texte = "";
        for (let n = w.lastChild(); n !== null && !texte.includes("\n"); n = w.previousNode()) {
            texte = n.data + texte;
        }
        return texte.slice(texte.lastIndexOf("\n") + 1).trim();
    }

    // The next wait (or the game's end), as soon as the page shows it: one observer
    // for the whole session, so that the session itself leaves nothing behind.
    let a_l_attente = null;
    new MutationObserver(() => {
        if (a_l_attente !== null &&
            (document.body.dataset.attente !== undefined || document.body.dataset.statut !== undefined)) {
            const fait = a_l_attente;
            a_l_attente = null;
            fait(performance.now());
        }
    }).observe(document.body, {attributes: true, attributeFilter: ["data-attente", "data-statut"]});
    const attendre = () => new Promise((fait) => { a_l_attente = fait; });

    const peint = () => new Promise((fait) => {
        requestAnimationFrame(() => {
            const image = performance.now();
            apres_message = () => fait([image, performance.now()]);
            canal.port2.postMessage(0);
        });
    });

    async function repondre(mesure) {
        const attente = document.body.dataset.attente;
        let touche = "x";
        if (attente === "ligne") {
            const q = derniere();
            const i = questions.findIndex(([texte]) => texte === q);
            if (i < 0) {
                throw new Error(`answer ${s.faites + 1}: a question the session does not know: ${JSON.stringify(q)}`);
            }
            const reponses = questions[i][1];
            champ.value = reponses[tours[i]++ % reponses.length];
            champ.dispatchEvent(new InputEvent("input", {bubbles: true, inputType: "insertText"}));
            touche = "Enter";
        } else if (attente !== "touche") {
            throw new Error(`answer ${s.faites + 1}: the game waits for nothing (status ${document.body.dataset.statut})`);
        }
        const suite = attendre();
        const t0 = performance.now();
        champ.dispatchEvent(new KeyboardEvent("keydown", {key: touche, bubbles: true, cancelable: true}));
        champ.dispatchEvent(new KeyboardEvent("keyup", {key: touche, bubbles: true, cancelable: true}));
        const t_attente = await suite;
        s.faites++;
        if (mesure) {
            const [t_image, t_peint] = await peint();
            s.mesures.push({n: s.faites, peint: t_peint - t0, script: t_attente - t0, rendu: t_peint - t_image});
        } else {
            await ceder();
        }
    }

    s.jouer = (jusqu_a, mesure) => {
        s.pret = false;
        s.mesures = [];
        (async () => {
            // Start just after a frame, as the next answers do.
            await peint();
            while (s.faites < jusqu_a) {
                await repondre(s.faites >= mesure);
            }
        })().catch((e) => { s.erreur = String(e.stack ?? e); }).finally(() => { s.pret = true; });
    };
}

// Runs in an empty page with a field: the same keys, dispatched as the session
// dispatches them, that change nothing; and the frame's own interval.
function page_vide(n) {
    return new Promise((fait) => {
        const champ = document.createElement("input");
        document.body.append(champ);
        const canal = new MessageChannel();
        const images = [];
        const temps = [];
        const image = () => requestAnimationFrame((t) => {
            images.push(t);
            image();
        });
        image();
        let t0 = null;
        canal.port1.onmessage = () => {
            if (t0 !== null) {
                temps.push(performance.now() - t0);
            }
            if (temps.length === n) {
                const ecarts = images.slice(1).map((t, i) => t - images[i]);
                fait({temps, image: ecarts.sort((a, b) => a - b)[Math.floor(ecarts.length / 2)]});
                return;
            }
            champ.value = "1";
            t0 = performance.now();
            champ.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true, cancelable: true}));
            requestAnimationFrame(() => canal.port2.postMessage(0));
        };
        setTimeout(() => requestAnimationFrame(() => canal.port2.postMessage(0)), 200);
    });
}

// ---- the page's process, found by pid in /proc ----

// Every process: its parent, its name, its command line and its CPU time in ticks.
function processus() {
    const tous = new Map();
    for (const nom of readdirSync("/proc")) {
        if (!/^[0-9]+$/.test(nom)) {
            continue;
        }
        try {
            const stat = readFileSync(`/proc/${nom}/stat`, "utf8");
            const champs = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            tous.set(Number(nom), {
                parent: Number(champs[1]), nom: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")),
                ligne: readFileSync(`/proc/${nom}/cmdline`, "utf8").split("\0"),
                cpu: Number(champs[11]) + Number(champs[12])});
        } catch {
            // gone since the listing
        }
    }
    return tous;
}

// The engine's content processes: Chromium's renderers (whose command line the
// zygote rewrites as one string), Firefox's process of file: pages (which it names
// so), WebKit's web processes.
const DE_CONTENU = {
    chromium: (p) => p.ligne.join(" ").includes("--type=renderer"),
    firefox: (p) => p.nom === "file:// Content",
    webkit: (p) => p.nom.startsWith("WebKitWebProces"),
};

// The engine's content processes under the browser's, with their CPU time.
function contenus(racine) {
    const tous = processus();
    const sous = new Set([racine]);
    let ajoute = true;
    while (ajoute) {
        ajoute = false;
        for (const [pid, p] of tous) {
            if (!sous.has(pid) && sous.has(p.parent)) {
                sous.add(pid);
                ajoute = true;
            }
        }
    }
    return new Map([...sous].filter((pid) => tous.has(pid) && DE_CONTENU[MOTEUR](tous.get(pid)))
        .map((pid) => [pid, tous.get(pid).cpu]));
}

// The page's process: of the content processes, the one that ran the most since
// `avant` (contenus() before the answers), while only the page that plays ran.
function processus_de_la_page(racine, avant) {
    const apres = contenus(racine);
    if (apres.size === 0) {
        throw new Error(`no content process under ${racine}`);
    }
    const temps = (pid) => apres.get(pid) - (avant.get(pid) ?? 0);
    return [...apres.keys()].reduce((a, b) => (temps(b) > temps(a) ? b : a));
}

// Its resident size and, of it, the anonymous memory (its heaps) and the pages that
// an allocator gave back lazily (MADV_FREE: the kernel takes them only when short
// of memory, until then they count as resident), in KiB.
function memoire(pid) {
    const status = readFileSync(`/proc/${pid}/status`, "utf8");
    const cartes = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const champ = (texte, nom) => Number(new RegExp(`^${nom}:\\s+([0-9]+) kB`, "m").exec(texte)[1]);
    return {rss: champ(status, "VmRSS"), anon: champ(status, "RssAnon"), libre: champ(cartes, "LazyFree")};
}

// Firefox collects the log's dropped blocks late: its collector follows the growth
// of the JavaScript heap, which a page that only moves text hardly makes, so the
// removed nodes wait for it (and the cycle collector's suspects with them), idle
// for minutes as at work, and the process grows with the answers. Its memory is
// then also weighed once collected, as about:memory's buttons collect it: a GC and
// a CC twice, then a minimization (its allocator's free pages given back), asked of
// every content process from the browser's chrome context; the memory reports,
// which come back once the content processes have read the requests before them,
// give the page process's live heap (`heap-allocated`).
// A collection forced at a point changes the answers after it (the collector's
// own, back at work, takes a frame at times): the collected session is another,
// the same answers in a page of their own, which is weighed only.
const RAMASSER = `new Promise((fait) => {
    for (const sujet of ["child-gc-request", "child-cc-request", "child-gc-request", "child-cc-request",
                         "child-mmu-request"]) {
        Services.obs.notifyObservers(null, sujet);
    }
    const tas = {};
    Cc["@mozilla.org/memory-reporter-manager;1"].getService(Ci.nsIMemoryReporterManager).getReports(
        (processus, chemin, genre, unites, octets) => {
            if (chemin === "heap-allocated") {
                tas[processus] = octets;
            }
        }, null, () => fait(JSON.stringify(tas)), null, false);
})`;

// Collects in Firefox, then weighs the page's process: its memory as memoire()
// gives it, and its live heap (KiB).
async function ramasser(navigateur, pid) {
    const bidi = navigateur.connection;
    const {result: {contexts}} = await bidi.send("browsingContext.getTree", {"moz:scope": "chrome"});
    const {result} = await bidi.send("script.evaluate", {expression: RAMASSER, awaitPromise: true,
                                                         target: {context: contexts[0].context}});
    if (result.type !== "success") {
        throw new Error(`the collection failed: ${JSON.stringify(result.exceptionDetails ?? result)}`);
    }
    const tas = Object.entries(JSON.parse(result.result.value)).find(([p]) => p.endsWith(`(pid ${pid})`));
    if (tas === undefined) {
        throw new Error(`no memory report from the page's process ${pid}`);
    }
    return {...memoire(pid), tas: tas[1] / 1024};
}

// The process under which the engine's processes run: the browser's, or for
// WebKit its page's WebDriver, which starts MiniBrowser.
const racine = (navigateur, page) => (MOTEUR === "webkit" ? page.pilote.pid : navigateur.process().pid);

// ---- the session ----

async function attendre_la_page(page, delai_ms) {
    const fin = Date.now() + delai_ms;
    for (;;) {
        const s = await page.evaluate(() => ({pret: window.__session.pret, erreur: window.__session.erreur,
                                              faites: window.__session.faites}));
        if (s.erreur !== null) {
            throw new Error(s.erreur);
        }
        if (s.pret) {
            return s;
        }
        if (Date.now() > fin) {
            throw new Error(`the session stalled at answer ${s.faites}`);
        }
        await new Promise((fait) => setTimeout(fait, SONDE_MS));
    }
}

// The log as the checkpoint sees it: its lines (its line ends, plus one), and every
// node under it, elements and text.
function compter_le_journal() {
    const journal = document.getElementById("journal");
    const w = document.createTreeWalker(journal, NodeFilter.SHOW_ALL);
    let noeuds = 0;
    while (w.nextNode()) {
        noeuds++;
    }
    return {lignes: journal.textContent.split("\n").length, noeuds};
}

async function session(navigateur, jeu, collecter = false) {
    const page = await navigateur.newPage();
    await page.goto(pathToFileURL(join(dossier, `${jeu}.html`)).href);
    await page.waitForFunction(() => document.body.dataset.attente === "ligne");
    await page.evaluate(installer, reponses_du_jeu(jeu));
    const cdp = MOTEUR === "chromium" ? await page.createCDPSession() : null;
    await cdp?.send("Performance.enable");
    const points = [];
    let pid = null;
    try {
        for (const point of POINTS) {
            const avant = contenus(racine(navigateur, page));
            await page.evaluate((n, m) => window.__session.jouer(n, m), point, point - FENETRE);
            await attendre_la_page(page, 30 * 60 * 1000);
            const mesures = await page.evaluate(() => window.__session.mesures);
            const journal = await page.evaluate(compter_le_journal);
            let tas = null;
            if (cdp !== null) {
                // The live objects only: the collector's sawtooth is no growth.
                await cdp.send("HeapProfiler.collectGarbage");
                const {metrics} = await cdp.send("Performance.getMetrics");
                tas = metrics.find((m) => m.name === "JSHeapUsedSize").value / 1024;
            }
            const p = processus_de_la_page(racine(navigateur, page), avant);
            const note = pid !== null && p !== pid ? ` (the page's process moved from ${pid} to ${p})` : "";
            pid = p;
            const avant_ramassage = memoire(pid);
            const ramasse = collecter ? await ramasser(navigateur, pid) : null;
            points.push({point, note, tas, ramasse, ...journal, ...avant_ramassage,
                         peint: mesures.map((m) => m.peint), script: mesures.map((m) => m.script),
                         rendu: mesures.map((m) => m.rendu), lente: mesures.reduce((a, b) => (b.peint > a.peint ? b : a)).n});
        }
    } finally {
        await cdp?.detach().catch(() => {});
        await page.close();
    }
    return points;
}

async function mesurer_la_page_vide(navigateur) {
    const page = await navigateur.newPage();
    try {
        await page.goto("data:text/html,<!DOCTYPE html><title>vide</title>");
        return {...await page.evaluate(page_vide, FENETRE), pas: await page.evaluate(pas_de_l_horloge)};
    } finally {
        await page.close();
    }
}

// The page's clock: its smallest step (Firefox's and WebKit's round to 1 ms).
function pas_de_l_horloge() {
    let pas = Infinity;
    for (let i = 0; i < 20; i++) {
        const a = performance.now();
        let b = a;
        while (b === a) {
            b = performance.now();
        }
        pas = Math.min(pas, b - a);
    }
    return pas;
}

const moyenne = (t) => t.reduce((a, b) => a + b, 0) / t.length;
const ms = (t, chiffres = 1) => t.toFixed(chiffres).padStart(4 + chiffres);

const navigateur = await lancer("fr-FR", false, MOTEUR, MOTEUR === "firefox");
try {
    const vide = await mesurer_la_page_vide(navigateur);
    const seuil = 1.5 * vide.image;
    console.log(`${MOTEUR}: an empty page's frame ${vide.image.toFixed(1)} ms (its median interval); a key ` +
                `to the next frame painted there: median ${mediane(vide.temps).toFixed(1)} ms, slowest ` +
                `${Math.max(...vide.temps).toFixed(1)} ms (${FENETRE} keys); the pages' clock steps by ` +
                `${Number(vide.pas.toPrecision(2))} ms`);
    for (const jeu of Object.keys(QUESTIONS)) {
        const t = performance.now();
        const points = await session(navigateur, jeu);
        const duree = (performance.now() - t) / 1000;
        if (MOTEUR === "firefox") {
            const collectes = await session(navigateur, jeu, true);
            points.forEach((p, i) => { p.ramasse = collectes[i].ramasse; });
        }
        console.log(`${MOTEUR}, ${jeu}: ${REPONSES} answers in ${duree.toFixed(0)} s. ` +
                    `Of the ${FENETRE} answers before each point, in ms: to the next wait painted (median, ` +
                    `slowest and which answer), and the means of its script (to the wait shown) and of its ` +
                    `frame (layout and paint); the log; the page's process (MiB)`);
        for (const p of points) {
            console.log(`  ${String(p.point).padStart(6)} answers: painted ${ms(mediane(p.peint))} ` +
                        `${ms(Math.max(...p.peint))} (${String(p.lente).padStart(5)}), script ${ms(moyenne(p.script), 2)}, ` +
                        `frame ${ms(moyenne(p.rendu), 2)}; ${String(p.lignes).padStart(7)} lines, ` +
                        `${String(p.noeuds).padStart(7)} nodes; RSS ${mio(p.rss).padStart(6)}, anonymous ` +
                        `${mio(p.anon).padStart(6)}, lazily freed ${mio(p.libre).padStart(5)}` +
                        (p.tas === null ? "" : `, JS heap ${mio(p.tas)}`) +
                        (p.ramasse === null ? "" : `; in a session collected at each point: RSS ` +
                         `${mio(p.ramasse.rss).padStart(6)}, anonymous ${mio(p.ramasse.anon).padStart(6)}, lazily ` +
                         `freed ${mio(p.ramasse.libre).padStart(5)}, heap ${mio(p.ramasse.tas).padStart(5)}`) +
                        p.note);
        }
        const lent = Math.max(...points.flatMap((p) => p.peint));
        console.log(`  every answer within a frame: slowest ${lent.toFixed(1)} ms, target under ` +
                    `${seuil.toFixed(1)} ms (1.5 frames): ${lent < seuil ? "ok" : "missed"}`);
        const milieu = points.find((p) => p.point === Math.round(REPONSES / 2)) ?? points[0];
        const fin = points[points.length - 1];
        // Firefox's live heap once collected: what the page holds, not what Firefox has
        // yet to collect nor what its allocators keep (its resident size once
        // collected still moves by 2 to 11% from run to run, the heap by 1%); the
        // others' resident size, without the pages given back, which the kernel
        // takes back when it must.
        const rss = (p) => (p.ramasse === null ? p.rss - p.libre : p.ramasse.tas);
        const croissance = rss(fin) / rss(milieu) - 1;
        // A capped log drops its oldest blocks whole: its size moves a little.
        const journal = `the log ${fin.noeuds < 1.1 * milieu.noeuds ? "capped" : "still growing"}: ` +
                        `${milieu.noeuds} then ${fin.noeuds} nodes`;
        console.log(`  memory flat after the log's cap: ` +
                    `${milieu.ramasse === null ? "RSS less the lazily freed" : "the heap once collected"} ` +
                    `${mio(rss(milieu))} MiB at ${milieu.point} answers, ` +
                    `${mio(rss(fin))} MiB at ${fin.point} (${croissance >= 0 ? "+" : ""}` +
                    `${(100 * croissance).toFixed(1)}%; ${journal}), target within 10%: ` +
                    `${croissance <= 0.1 ? "ok" : "missed"}`);
    }
} finally {
    await navigateur.close();
}

// Times the games' pages' start in Chromium, Firefox ESR and WebKitGTK side by side,
// and in Chromium as a phone (Pixel 5's screen, its processor slowed six times):
// for each, an empty page's load beside each game's first contentful paint and its
// first question, from disk, the median of LOADS loads each. Prints each ratio
// against the empty page's load; target: the first question within 1.5 times it.
//
// usage: node bench/demarrage.mjs [PAGES_FOLDER[,FOLDER...] [LOADS [ENGINES]]]
//        (default build/web, 10, chromium,firefox,webkit,telephone)
//
// Needs the pages (cmake --workflow --preset web) and the test folder's packages (npm
// ci in tests/navigateur): Firefox ESR is driven over WebDriver BiDi ($FIREFOX, or
// Debian's), WebKitGTK through WebKitWebDriver on an X server of its own (Xvfb), as
// the browser tests drive them.
//
// Each engine has one tab, opened once, and every page is a navigation of it from
// the same small page, so that no load pays for leaving a heavier one; round after
// round, each round going through every engine, so that a change of the machine's
// load weighs on all alike; each load opens a copy of its page that no load has
// opened before. A game's copy has probes ahead of its own script, allowed by their
// hashes in the page's policy: they note, by the page's own clock, when the body first
// says that the game waits for a line (data-attente: the question is in the page),
// and time the steps before it. The first contentful paint is the browser's own
// (Paint Timing); the empty page's load, its navigation's load event.
//
// Beside each game, its first screen as HTML alone: the page as it stands at its
// first question (taken once, in Chromium), without its script or its data, its
// lines written in: the soonest that engine can paint this screen, whatever the
// script does.
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import {createHash} from "node:crypto";
import {cpus, loadavg, tmpdir} from "node:os";
import {basename, dirname, join, resolve} from "node:path";
import {pathToFileURL} from "node:url";

const {lancer, puppeteer} = await import(new URL("../tests/navigateur/chromium.mjs", import.meta.url));
// Several folders, comma-separated, are measured side by side: two builds compared.
const dossiers = (process.argv[2] ?? "build/web").split(",").map((d) => resolve(d));
const PAGES = dossiers.flatMap((d) => ["multiheap", "singleheap"].map((jeu) => ({
    nom: dossiers.length > 1 ? `${basename(d)}/${jeu}` : jeu, chemin: join(d, `${jeu}.html`)})));
const chargements = Number(process.argv[3] ?? 10);
const moteurs = (process.argv[4] ?? "chromium,firefox,webkit,telephone").split(",");
const CIBLE = 1.5;

const mediane = (t) => [...t].sort((a, b) => a - b)[Math.floor(t.length / 2)];

// The probe, first in the head: it notes the first wait for a line, and times the
// module's decoding, its compile and its instantiation.
const SONDE = `(() => {
    const d = window.__demarrage = {};
    const temps = (nom, f) => function (...a) {
        const t = performance.now();
        try { return f.apply(this, a); } finally { d[nom] = [t, performance.now()]; }
    };
    if (Uint8Array.fromBase64) { Uint8Array.fromBase64 = temps("base64", Uint8Array.fromBase64); }
    for (const [nom, C] of [["compile", WebAssembly.Module], ["instance", WebAssembly.Instance]]) {
        WebAssembly[nom === "compile" ? "Module" : "Instance"] = class extends C {
            constructor(...a) { const t = performance.now(); super(...a); d[nom] = [t, performance.now()]; }
        };
    }
    new MutationObserver((_, o) => {
        if (document.body && document.body.dataset.attente === "ligne") {
            o.disconnect();
            d.question = performance.now();
        }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ["data-attente"]});
})();`;
// Just before the page's script, once the parser reaches it.
const ARRIVEE = "__demarrage.arrivee = performance.now();";
const empreinte = (texte) => `'sha256-${createHash("sha256").update(texte).digest("base64")}'`;

// A copy of the page, its probes in, and its script made its own by a first
// statement that names the load (no engine reuses what it compiled of another
// load's); the policy allows the three by their hashes, as the page's one.
function page_sondee(source, destination, chargement) {
    const page = readFileSync(source, "utf8");
    const debut = page.lastIndexOf("<script>") + "<script>".length;
    const fin = page.indexOf("</script>", debut);
    const script = page.slice(debut, fin);
    // After the script's magic comments (compile hints), which hold only at its top.
    const entete = /^(\/\/#.*\n)*/.exec(script)[0];
    const propre = `${entete}__demarrage.debut = performance.now(); /* load ${chargement} */\n` +
                   script.slice(entete.length);
    const avant = page.slice(0, debut - "<script>".length);
    const avec = avant.replace(`script-src ${empreinte(script)}`,
                               `script-src ${empreinte(SONDE)} ${empreinte(ARRIVEE)} ${empreinte(propre)}`)
        .replace("<meta name=\"description\"", `<script>${SONDE}</script>\n<meta name="description"`) +
        `<script>${ARRIVEE}</script><script>${propre}</script>` + page.slice(fin + "</script>".length);
    if (!avec.includes(empreinte(propre)) || !avec.includes(SONDE)) {
        throw new Error(`${source}: no policy naming its script, or no head to put the probe in`);
    }
    writeFileSync(destination, avec);
}

// The engines: each a browser and its one tab, opened once; the phone's emulation
// and slowed processor last as long as the tab.
async function demarrer(moteur) {
    const navigateur = await lancer("fr-FR", false, moteur === "telephone" ? "chromium" : moteur);
    const onglet = await navigateur.newPage();
    if (moteur === "telephone") {
        await onglet.emulate(puppeteer.KnownDevices["Pixel 5"]);
        const cdp = await onglet.createCDPSession();
        await cdp.send("Emulation.setCPUThrottlingRate", {rate: 6});
    }
    return {navigateur, onglet};
}

// What a load gives: the load event, the first contentful paint, and the probes' notes.
const LIRE = () => ({
    charge: performance.getEntriesByType("navigation")[0]?.loadEventEnd ?? null,
    fcp: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? null,
    ...(window.__demarrage ?? {}),
});

async function charger({onglet}, chemin, sondee) {
    await onglet.goto(pathToFileURL(join(dirname(chemin), "entre.html")).href, {waitUntil: "load"});
    await onglet.goto(pathToFileURL(chemin).href, {waitUntil: "load"});
    await onglet.waitForFunction(
        (s) => document.readyState === "complete" && performance.getEntriesByType("navigation")[0]?.loadEventEnd > 0 &&
               (!s || window.__demarrage?.question !== undefined),
        {timeout: 30000}, sondee);
    // The paint's entry lands at the frame's presentation, a little after it.
    await new Promise((fait) => setTimeout(fait, 100));
    return onglet.evaluate(LIRE);
}

// Each game's first screen as HTML alone (its `ecran`), in one Chromium: its page at
// the first question, less its scripts and blocks of data, and the log's width that
// its script set (an inline style, which the page's policy refuses).
async function premiers_ecrans(pages) {
    const navigateur = await lancer("fr-FR", false, "chromium");
    try {
        const onglet = await navigateur.newPage();
        for (const page of pages) {
            await onglet.goto(pathToFileURL(page.chemin).href);
            await onglet.waitForFunction(() => document.body.dataset.attente === "ligne", {timeout: 30000});
            page.ecran = await onglet.evaluate(() => {
                const copie = document.documentElement.cloneNode(true);
                copie.querySelectorAll("script").forEach((s) => s.remove());
                copie.querySelector("#journal").removeAttribute("style");
                return `<!DOCTYPE html>\n${copie.outerHTML}\n`;
            });
        }
    } finally {
        await navigateur.close();
    }
}

// Pages to weigh the others against: an empty page, and a page of one line of text
// (the soonest a page's text can paint).
const VIDE = "<!DOCTYPE html><html lang=\"fr\"><title>vide</title></html>\n";
const LIGNE = "<!DOCTYPE html><html lang=\"fr\"><title>ligne</title><p>Une ligne.</p></html>\n";

// The median of one note over the loads; an interval's end less its start.
function note(mesures, cle) {
    const valeurs = mesures.map((m) => {
        const v = typeof cle === "function" ? cle(m) : m[cle];
        return Array.isArray(v) ? v[1] : v;
    }).filter((v) => v !== null && v !== undefined && !Number.isNaN(v));
    return valeurs.length ? mediane(valeurs) : null;
}
const duree = (debut, fin) => (m) => {
    const a = Array.isArray(m[debut]) ? m[debut][1] : m[debut];
    const b = Array.isArray(m[fin]) ? m[fin][0] : m[fin];
    return a === undefined || b === undefined ? null : b - a;
};
const ms = (v) => (v === null ? "-" : `${v.toFixed(1)} ms`);

const travail = mkdtempSync(join(tmpdir(), "nim-demarrage-"));
const ouverts = [];
try {
    writeFileSync(join(travail, "entre.html"), "<!DOCTYPE html><html lang=\"fr\"><title>entre</title></html>\n");
    await premiers_ecrans(PAGES);
    const mesures = {};
    for (const nom of moteurs) {
        ouverts.push([nom, await demarrer(nom)]);
        mesures[nom] = {vide: [], ligne: [],
                        ...Object.fromEntries(PAGES.flatMap((p) => [[p.nom, []], [`${p.nom} ecran`, []]]))};
    }
    for (let tour = 0; tour < chargements; tour++) {
        // Each load its own copy, never one the browser has seen.
        const chemins = {vide: join(travail, `vide-${tour}.html`), ligne: join(travail, `ligne-${tour}.html`)};
        writeFileSync(chemins.vide, VIDE.replace("vide", `vide ${tour}`));
        writeFileSync(chemins.ligne, LIGNE.replace("ligne", `ligne ${tour}`));
        PAGES.forEach((page, i) => {
            chemins[page.nom] = join(travail, `page${i}-${tour}.html`);
            page_sondee(page.chemin, chemins[page.nom], tour);
            chemins[`${page.nom} ecran`] = join(travail, `ecran${i}-${tour}.html`);
            writeFileSync(chemins[`${page.nom} ecran`], page.ecran.replace("</title>", ` ${tour}</title>`));
        });
        for (const [nom, moteur] of ouverts) {
            for (const [quoi, chemin] of Object.entries(chemins)) {
                mesures[nom][quoi].push(await charger(moteur, chemin, PAGES.some((p) => p.nom === quoi)));
            }
        }
    }
    const [une, cinq, quinze] = loadavg();
    console.log(`${cpus().length} cores, load average ${une.toFixed(2)} ${cinq.toFixed(2)} ${quinze.toFixed(2)} ` +
                `at the end; medians of ${chargements} loads each, from disk; ratios against the empty page's ` +
                `load (target: the first question within ${CIBLE} times it)`);
    let tenues = 0;
    let manquees = 0;
    for (const nom of moteurs) {
        const m = mesures[nom];
        const vide = note(m.vide, "charge");
        const ligne = note(m.ligne, "fcp");
        console.log(`${nom}: an empty page's load ${ms(vide)}; a page of one line of text: first contentful ` +
                    `paint ${ms(ligne)} (x${(ligne / vide).toFixed(2)}), the soonest text paints`);
        for (const {nom: jeu, chemin, ecran} of PAGES) {
            const chiffre = (cle, quoi = jeu) => {
                const t = note(m[quoi], cle);
                return t === null ? "-" : `${t.toFixed(1)} ms (x${(t / vide).toFixed(2)})`;
            };
            const question = note(m[jeu], "question");
            const tenue = question !== null && question / vide <= CIBLE;
            tenues += tenue ? 1 : 0;
            manquees += tenue ? 0 : 1;
            const poids = statSync(chemin).size;
            console.log(`  ${jeu} (${poids} bytes): first question ${chiffre("question")} ${tenue ? "ok" : "MISSED"}; ` +
                        `first contentful paint ${chiffre("fcp")}, load event ${chiffre("charge")}`);
            // Where the time goes, each step the median of its own length.
            const etapes = [["to the script", (x) => x.arrivee], ["script parsed", duree("arrivee", "debut")],
                            ["to the module", duree("debut", "base64")],
                            ["base64", (x) => x.base64 && x.base64[1] - x.base64[0]],
                            ["compile", (x) => x.compile && x.compile[1] - x.compile[0]],
                            ["instantiate", (x) => x.instance && x.instance[1] - x.instance[0]],
                            ["game to its question", duree("instance", "question")],
                            ["question to its paint", duree("question", "fcp")]];
            console.log(`    ${etapes.map(([n, f]) => `${n} ${ms(note(m[jeu], f))}`).join(", ")}`);
            console.log(`    its first screen as HTML alone (${Buffer.byteLength(ecran)} bytes): ` +
                        `first contentful paint ${chiffre("fcp", `${jeu} ecran`)}, ` +
                        `load event ${chiffre("charge", `${jeu} ecran`)}`);
        }
    }
    console.log(`${tenues} targets held, ${manquees} missed`);
} finally {
    for (const [, moteur] of ouverts) {
        await moteur.navigateur.close().catch(() => {});
    }
    rmSync(travail, {recursive: true, force: true});
}

// Times the games' pages in headless Chromium: from opening the page to its first
// question, and from an answer (the Enter key) to the next question or key wait,
// the median of several loads, beside each page's weight in bytes.
//
// usage: node bench/navigateur.mjs [PAGES_FOLDER [LOADS]]   (default build/web, 9)
//
// Needs the pages (cmake --workflow --preset web) and the test folder's packages
// (npm ci in tests/navigateur). Targets: the first question within 200 ms, no
// answer slower than a frame (16 ms).
import {statSync} from "node:fs";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";

const {lancer} = await import(new URL("../tests/navigateur/chromium.mjs", import.meta.url));
const dossier = resolve(process.argv[2] ?? "build/web");
const chargements = Number(process.argv[3] ?? 9);

// The answers of a classic game, then a stop at the first move.
const PARTIES = {
    multiheap: ["1", "1", "1", "1", "0", "0", "0"],
    singleheap: ["1", "1", "1", "1", "0", "0", "0"],
};

const mediane = (t) => [...t].sort((a, b) => a - b)[Math.floor(t.length / 2)];

// Notes, from the page's own clock, when each question or key wait shows and when
// each Enter goes down.
function espion() {
    window.__temps = {attentes: [], entrees: []};
    new MutationObserver(() => {
        if (document.body.dataset.attente) {
            window.__temps.attentes.push(performance.now());
        }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ["data-attente"]});
    document.addEventListener("keydown", (e) => {
        if (e.key === "Enter") {
            window.__temps.entrees.push(performance.now());
        }
    }, true);
}

async function mesurer(navigateur, jeu) {
    const page = await navigateur.newPage();
    await page.evaluateOnNewDocument(espion);
    await page.goto(pathToFileURL(join(dossier, `${jeu}.html`)).href);
    for (const reponse of PARTIES[jeu]) {
        await page.waitForFunction(() => document.body.dataset.attente === "ligne");
        await page.type("#reponse", reponse);
        await page.keyboard.press("Enter");
    }
    await page.waitForFunction(() => document.body.dataset.statut !== undefined);
    const {attentes, entrees} = await page.evaluate(() => window.__temps);
    await page.close();
    // Each answer, to the first wait that follows it.
    const reponses = entrees.map((t) => attentes.find((a) => a >= t) - t).filter((d) => d >= 0);
    return {premiere: attentes[0], reponses};
}

const navigateur = await lancer();
try {
    for (const jeu of Object.keys(PARTIES)) {
        const premieres = [];
        const reponses = [];
        for (let i = 0; i < chargements; i++) {
            const m = await mesurer(navigateur, jeu);
            premieres.push(m.premiere);
            reponses.push(...m.reponses);
        }
        const poids = statSync(join(dossier, `${jeu}.html`)).size;
        const pire = Math.max(...reponses);
        console.log(`${jeu}: ${poids} bytes; first question ${mediane(premieres).toFixed(1)} ms ` +
                    `(median of ${chargements} loads, target 200 ms); answer to next wait: median ` +
                    `${mediane(reponses).toFixed(1)} ms, slowest ${pire.toFixed(1)} ms of ` +
                    `${reponses.length} (target 16 ms)`);
    }
} finally {
    await navigateur.close();
}

// Times the games' pages in headless Chromium: from opening the page to its first
// question beside the load of an empty page in the same run, from an answer (the
// Enter key) to the next question or key wait, and that same answer after 1,500
// refused answers in a log never cleared; beside each page's weight in bytes.
//
// Then Lighthouse's mobile run of each page served from 127.0.0.1, the best of
// three: its total blocking time and its four scores.
//
// usage: node bench/navigateur.mjs [PAGES_FOLDER [LOADS]]   (default build/web, 9)
//
// Needs the pages (cmake --workflow --preset web), the test folder's packages (npm
// ci in tests/navigateur) and this folder's (npm ci in bench). Targets: the first
// question within 1.5 times the empty page's load, no answer slower than a frame
// (16 ms), at the start as after 1,500 answers; a total blocking time under 50 ms
// and a performance score of 100.
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";

const {lancer} = await import(new URL("../tests/navigateur/chromium.mjs", import.meta.url));
const dossier = resolve(process.argv[2] ?? "build/web");
const chargements = Number(process.argv[3] ?? 9);
const REFUS = 1500;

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

// Each answer, to the first wait that follows it.
const delais = ({attentes, entrees}) =>
    entrees.map((t) => attentes.find((a) => a >= t) - t).filter((d) => d >= 0);

async function ouvrir(navigateur, jeu) {
    const page = await navigateur.newPage();
    await page.evaluateOnNewDocument(espion);
    await page.goto(pathToFileURL(join(dossier, `${jeu}.html`)).href);
    return page;
}

async function repondre(page, reponse) {
    await page.waitForFunction(() => document.body.dataset.attente === "ligne");
    await page.type("#reponse", reponse);
    await page.keyboard.press("Enter");
}

async function mesurer(navigateur, jeu) {
    const page = await ouvrir(navigateur, jeu);
    for (const reponse of PARTIES[jeu]) {
        await repondre(page, reponse);
    }
    await page.waitForFunction(() => document.body.dataset.statut !== undefined);
    const temps = await page.evaluate(() => window.__temps);
    await page.close();
    return {premiere: temps.attentes[0], reponses: delais(temps)};
}

// An empty page's load, from the navigation's start to its load event.
async function page_vide(navigateur, chemin) {
    const page = await navigateur.newPage();
    await page.goto(pathToFileURL(chemin).href, {waitUntil: "load"});
    const t = await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd);
    await page.close();
    return t;
}

// A refused answer asked again and again: the first answers beside the last ones.
async function longue_partie(navigateur, jeu) {
    const page = await ouvrir(navigateur, jeu);
    for (let i = 0; i < REFUS; i++) {
        await repondre(page, "9");
    }
    await page.waitForFunction(() => document.body.dataset.attente === "ligne");
    const d = delais(await page.evaluate(() => window.__temps));
    const taille = await page.$eval("#journal", (e) => e.textContent.length);
    await page.close();
    return {debut: d.slice(0, 50), fin: d.slice(-50), taille};
}

// Lighthouse's mobile run of a page served from 127.0.0.1: the best of three.
async function phare(navigateur, jeu) {
    const {default: lighthouse} = await import("lighthouse");
    const serveur = createServer((demande, reponse) => {
        try {
            const corps = readFileSync(join(dossier, new URL(demande.url, "http://h").pathname));
            const type = {html: "text/html", js: "text/javascript", webmanifest: "application/manifest+json",
                          png: "image/png"}[demande.url.split(".").pop()] ?? "application/octet-stream";
            reponse.writeHead(200, {"Content-Type": type}).end(corps);
        } catch {
            reponse.writeHead(404).end();
        }
    });
    await new Promise((pret) => serveur.listen(0, "127.0.0.1", pret));
    const port = new URL(navigateur.wsEndpoint()).port;
    let meilleur = null;
    try {
        for (let essai = 0; essai < 3; essai++) {
            const {lhr} = await lighthouse(`http://127.0.0.1:${serveur.address().port}/${jeu}.html`,
                                           {port, output: "json", logLevel: "error"});
            const r = {tbt: lhr.audits["total-blocking-time"].numericValue,
                       manques: Object.values(lhr.categories).flatMap((c) => c.auditRefs)
                           .filter((a) => a.weight > 0 && lhr.audits[a.id].score !== null && lhr.audits[a.id].score < 1)
                           .map((a) => a.id),
                       scores: Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)]))};
            if (meilleur === null || r.scores.performance > meilleur.scores.performance ||
                (r.scores.performance === meilleur.scores.performance && r.tbt < meilleur.tbt)) {
                meilleur = r;
            }
        }
    } finally {
        serveur.close();
    }
    return meilleur;
}

const navigateur = await lancer();
const vide = mkdtempSync(join(tmpdir(), "nim-vide-"));
try {
    const chemin_vide = join(vide, "vide.html");
    writeFileSync(chemin_vide, "<!DOCTYPE html><html lang=\"fr\"><title>vide</title></html>\n");
    for (const jeu of Object.keys(PARTIES)) {
        const premieres = [];
        const vides = [];
        const reponses = [];
        for (let i = 0; i < chargements; i++) {
            vides.push(await page_vide(navigateur, chemin_vide));
            const m = await mesurer(navigateur, jeu);
            premieres.push(m.premiere);
            reponses.push(...m.reponses);
        }
        const poids = statSync(join(dossier, `${jeu}.html`)).size;
        const ratio = mediane(premieres) / mediane(vides);
        console.log(`${jeu}: ${poids} bytes; first question ${mediane(premieres).toFixed(1)} ms, ` +
                    `an empty page ${mediane(vides).toFixed(1)} ms, ratio ${ratio.toFixed(2)} ` +
                    `(median of ${chargements} loads, target 1.5); answer to next wait: median ` +
                    `${mediane(reponses).toFixed(1)} ms, slowest ${Math.max(...reponses).toFixed(1)} ms ` +
                    `of ${reponses.length} (target 16 ms)`);
        const longue = await longue_partie(navigateur, jeu);
        console.log(`${jeu}: ${REFUS} refused answers, a log of ${longue.taille} characters; answer ` +
                    `to next wait: first 50 median ${mediane(longue.debut).toFixed(1)} ms, last 50 ` +
                    `median ${mediane(longue.fin).toFixed(1)} ms, slowest ` +
                    `${Math.max(...longue.fin).toFixed(1)} ms (target 16 ms)`);
        const p = await phare(navigateur, jeu);
        console.log(`${jeu}: Lighthouse mobile, best of 3: total blocking time ${p.tbt.toFixed(0)} ms ` +
                    `(target 50 ms); ${Object.entries(p.scores).map(([k, v]) => `${k} ${v}`).join(", ")} ` +
                    `(target: performance 100)${p.manques.length ? `; short of: ${p.manques.join(", ")}` : ""}`);
    }
} finally {
    await navigateur.close();
    rmSync(vide, {recursive: true, force: true});
}

// Drives a game's page in the system's Chromium, as a person does: types each
// answer once the question shows, presses a key or taps at each invitation, and
// reads the log as a screen reader would.
//
// usage: node navigateur.mjs partie PAGE ENTREE SORTIE   a scripted game, checked at every step
//        node navigateur.mjs telephone PAGE ENTREE SORTIE the same on a phone, by taps and typing
//        node navigateur.mjs chargement PAGE              the page as it loads
//        node navigateur.mjs horloge PAGE ENTREE          the clock seeds the machine's chance
//        node navigateur.mjs archive ZIP                  the zip's index opens both games
//
// Each page is copied alone into an empty folder and opened from there, from disk.
// The clock (Date.now) is fixed before the page loads. Prints "1 passed, 0 failed"
// or the first difference, and exits 0 or 1.
import {spawnSync} from "node:child_process";
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, join} from "node:path";
import {pathToFileURL} from "node:url";

import {lancer, puppeteer} from "./chromium.mjs";

const INVITATION = "Appuyez sur une touche pour continuer...";
const HORLOGE = 1766289600000;  // the clock the page sees, in ms since 1970
const POIDS_MAX = 128 * 1024;
const DELAI = 10000;

class Echec extends Error {}

const dossiers = [];  // the folders the pages were copied to, removed at the end

function verifier(condition, message) {
    if (!condition) {
        throw new Echec(message);
    }
}

function ecart(recu, attendu, contexte = 80) {
    let p = 0;
    while (p < recu.length && p < attendu.length && recu[p] === attendu[p]) {
        p++;
    }
    const autour = (t) => JSON.stringify(t.slice(Math.max(0, p - contexte), p + contexte));
    return `differs at character ${p}\n  got:      ${autour(recu)}\n  expected: ${autour(attendu)}`;
}

// Opens a copy of the page alone in an empty folder, with the clock fixed, and
// notes every request and every message of its console.
async function ouvrir(navigateur, source, horloge = HORLOGE, appareil = null) {
    const dossier = mkdtempSync(join(tmpdir(), "nim-page-"));
    dossiers.push(dossier);
    const copie = join(dossier, basename(source));
    copyFileSync(source, copie);
    const page = await navigateur.newPage();
    if (appareil !== null) {
        await page.emulate(appareil);
    }
    const vu = {requetes: [], messages: [], erreurs: [], url: pathToFileURL(copie).href};
    page.on("request", (r) => vu.requetes.push(r.url()));
    page.on("console", (m) => vu.messages.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => vu.erreurs.push(e.message));
    await page.evaluateOnNewDocument((t) => { Date.now = () => t; }, horloge);
    await page.goto(vu.url);
    return {page, vu};
}

// What the game waits for: "ligne", "touche", or "fin" once it has ended.
async function etat(page) {
    try {
        const poignee = await page.waitForFunction(
            () => document.body.dataset.attente ?? (document.getElementById("fin").hidden ? null : "fin"),
            {timeout: DELAI});
        return await poignee.jsonValue();
    } catch (erreur) {
        if (erreur.name !== "TimeoutError") {
            throw erreur;
        }
        const fin = JSON.stringify((await journal(page)).slice(-300));
        throw new Echec(`the game neither waits nor ends after ${DELAI} ms; the log ends with ${fin}`);
    }
}

const journal = (page) => page.$eval("#journal", (e) => e.textContent);

// The transcript as the page must show it: text, "<pause>" and "<CLS>".
function evenements(sortie) {
    return sortie.split(/(<pause>|<CLS>)/).filter((t) => t !== "");
}

// Follows the transcript to the point where the game waits, as the page shows it:
// the log since the last clear, each answer echoed, the invitation at a key wait.
class Modele {
    constructor(sortie) {
        this.evenements = evenements(sortie);
        this.i = 0;
        this.decalage = 0;  // characters of evenements[i] already shown
        this.ecran = "";
    }

    // Up to the text the page shows at a question: text and clears, no key wait.
    jusqu_a_la_question(log) {
        while (this.ecran !== log) {
            const e = this.evenements[this.i];
            verifier(e !== undefined, `the page asks a question after the transcript's end\n${ecart(log, this.ecran)}`);
            verifier(e !== "<pause>", `the page asks a question where the transcript waits for a key\n${ecart(log, this.ecran)}`);
            if (e === "<CLS>") {
                this.ecran = "";
                this.i++;
                continue;
            }
            const reste = e.slice(this.decalage);
            const manque = log.length - this.ecran.length;
            if (log.startsWith(this.ecran) && manque <= reste.length &&
                reste.slice(0, manque) === log.slice(this.ecran.length)) {
                this.ecran = log;
                this.decalage += manque;
            } else {
                this.ecran += reste;
                this.decalage = e.length;
            }
            if (this.decalage === e.length) {
                this.i++;
                this.decalage = 0;
            }
        }
    }

    // Through the next key wait, whose invitation ends the log.
    jusqu_a_la_pause(log) {
        for (;;) {
            const e = this.evenements[this.i];
            verifier(e !== undefined, "the page waits for a key after the transcript's end");
            this.i++;
            const reste = e.slice(this.decalage);
            this.decalage = 0;
            if (e === "<pause>") {
                this.ecran += INVITATION;
                verifier(this.ecran === log, `at a key wait the log ${ecart(log, this.ecran)}`);
                return;
            }
            this.ecran = e === "<CLS>" ? "" : this.ecran + reste;
        }
    }

    // The rest of the transcript, once the game has ended.
    jusqu_a_la_fin(log) {
        for (; this.i < this.evenements.length; this.i++) {
            const e = this.evenements[this.i];
            verifier(e !== "<pause>", "the game ended where the transcript waits for a key");
            this.ecran = e === "<CLS>" ? "" : this.ecran + e.slice(this.decalage);
            this.decalage = 0;
        }
        verifier(this.ecran === log, `at the end the log ${ecart(log, this.ecran)}`);
    }
}

function lignes(entree) {
    const texte = readFileSync(entree, "latin1");
    return (texte.endsWith("\n") ? texte.slice(0, -1) : texte).split("\n");
}

// Ends a key wait in one of the ways a person does, in turn: a key, Enter (which
// must not send a line), Escape, a click on the log, or a tap.
const FACONS_DE_CONTINUER = ["x", "Enter", "Escape", "clic"];

async function continuer(page, facon) {
    if (facon === "tap") {
        await page.tap("#journal");
    } else if (facon === "clic") {
        await page.click("#journal");
    } else {
        await page.keyboard.press(facon);
    }
}

// Plays a scripted game and compares the log with the transcript at every wait.
async function jouer(page, entree, sortie, facons) {
    const modele = new Modele(readFileSync(sortie, "latin1"));
    const reponses = lignes(entree);
    let pauses = 0;
    for (;;) {
        const attente = await etat(page);
        const log = await journal(page);
        if (attente === "fin") {
            modele.jusqu_a_la_fin(log);
            verifier(reponses.length === 0, `the game ended with ${reponses.length} answers left`);
            const statut = await page.$eval("body", (b) => b.dataset.statut);
            verifier(statut === "1", `exit status ${statut}, expected 1`);
            return pauses;
        }
        if (attente === "ligne") {
            modele.jusqu_a_la_question(log);
            verifier(reponses.length > 0, "the page asks a question after the last answer");
            const reponse = reponses.shift();
            await page.type("#reponse", reponse);
            await page.keyboard.press("Enter");
            modele.ecran += reponse + "\n";
        } else {
            modele.jusqu_a_la_pause(log);
            await continuer(page, facons[pauses % facons.length]);
            pauses++;
            modele.ecran += "\n";
        }
    }
}

async function partie(navigateur, source, entree, sortie) {
    const {page, vu} = await ouvrir(navigateur, source);
    await jouer(page, entree, sortie, FACONS_DE_CONTINUER);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// On a phone: a touch screen, a narrow viewport; every wait ended by a tap, every
// answer typed, and lines wrapped rather than scrolled sideways.
async function telephone(navigateur, source, entree, sortie) {
    const appareil = puppeteer.KnownDevices["Pixel 5"];
    const {page, vu} = await ouvrir(navigateur, source, HORLOGE, appareil);
    const pauses = await jouer(page, entree, sortie, ["tap"]);
    verifier(pauses > 0, "the game had no key wait to tap");
    const largeur = await page.$eval("#journal", (e) => [e.scrollWidth, e.clientWidth]);
    verifier(largeur[0] <= largeur[1], `the log scrolls sideways: ${largeur[0]} > ${largeur[1]} px`);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// The page at load: the answer field focused and labelled, the log a live region,
// no request outside the page, nothing said on its console, and its weight.
async function chargement(navigateur, source) {
    const poids = statSync(source).size;
    verifier(poids <= POIDS_MAX, `the page weighs ${poids} bytes, more than ${POIDS_MAX}`);
    const {page, vu} = await ouvrir(navigateur, source);
    verifier(await etat(page) === "ligne", "the page does not start with a question");
    const vue = await page.evaluate(() => ({
        focus: document.activeElement.id,
        etiquette: document.activeElement.getAttribute("aria-label"),
        langue: document.documentElement.lang,
        role: document.getElementById("journal").getAttribute("role"),
        csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? "",
    }));
    verifier(vue.focus === "reponse", `the focus is on '${vue.focus}', not the answer field`);
    verifier(vue.etiquette === "Votre reponse", `the field is labelled '${vue.etiquette}'`);
    verifier(vue.langue === "fr", `the page's language is '${vue.langue}'`);
    verifier(vue.role === "log", `the log's role is '${vue.role}'`);
    verifier(vue.csp.startsWith("default-src 'none'"), `the policy is '${vue.csp}'`);
    // A click elsewhere gives the field its focus back.
    await page.evaluate(() => document.activeElement.blur());
    await page.mouse.click(5, 5);
    verifier(await page.evaluate(() => document.activeElement.id) === "reponse",
             "a click did not give the field its focus back");
    const dehors = vu.requetes.filter((u) => u !== vu.url && !u.startsWith("data:"));
    verifier(dehors.length === 0, `requests outside the page: ${dehors.join(", ")}`);
    verifier(vu.messages.length === 0, `the console said: ${vu.messages.join("; ")}`);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// Plays the answers through, pressing a key at each wait; returns the last log.
async function derouler(page, reponses) {
    const restantes = [...reponses];
    let log = "";
    for (;;) {
        const attente = await etat(page);
        log = await journal(page);
        if (attente === "fin" || (attente === "ligne" && restantes.length === 0)) {
            return log;
        }
        if (attente === "ligne") {
            await page.type("#reponse", restantes.shift());
            await page.keyboard.press("Enter");
        } else {
            await page.keyboard.press("x");
        }
    }
}

// The generator is seeded from the clock: the same answers at the same instant give
// the same game, and other instants other games.
async function horloge(navigateur, source, entree) {
    const reponses = lignes(entree);
    const parties = [];
    for (const decalage of [0, 0, 1, 2, 3, 4, 5, 6]) {
        const {page} = await ouvrir(navigateur, source, HORLOGE + decalage * 1000);
        parties.push(await derouler(page, reponses));
        await page.close();
    }
    verifier(parties[0] === parties[1], `two loads at one instant differ: ${ecart(parties[1], parties[0])}`);
    verifier(new Set(parties).size > 1, "every instant gave the same game: the clock seeds nothing");
}

// The zip unpacked as a player does: one folder holding the index and both games,
// whose links open each game from disk.
async function archive(navigateur, zip) {
    const dossier = mkdtempSync(join(tmpdir(), "nim-zip-"));
    dossiers.push(dossier);
    const tar = spawnSync("cmake", ["-E", "tar", "xf", zip], {cwd: dossier});
    verifier(tar.status === 0, `the zip does not unpack: ${tar.stderr}`);
    const [racine, ...autres] = readdirSync(dossier);
    verifier(autres.length === 0, `the zip holds more than one folder: ${readdirSync(dossier)}`);
    const fichiers = readdirSync(join(dossier, racine)).sort();
    const attendus = ["index.html", "multiheap.html", "singleheap.html"];
    verifier(JSON.stringify(fichiers) === JSON.stringify(attendus), `the zip holds ${fichiers}`);
    for (const jeu of ["multiheap", "singleheap"]) {
        const page = await navigateur.newPage();
        await page.goto(pathToFileURL(join(dossier, racine, "index.html")).href);
        await Promise.all([page.waitForNavigation(), page.click(`a[href="${jeu}.html"]`)]);
        verifier(await etat(page) === "ligne", `${jeu} does not start with a question`);
        verifier((await journal(page)).includes("JEUX de NIM"), `${jeu} shows no introduction`);
        await page.close();
    }
}

const [cas, source, entree, sortie] = process.argv.slice(2);
const essais = {partie, telephone, chargement, horloge, archive};
if (!(cas in essais) || source === undefined) {
    console.log("usage: node navigateur.mjs partie|telephone|chargement|horloge|archive PAGE [ENTREE [SORTIE]]");
    process.exit(2);
}
let navigateur = null;
let statut = 1;
try {
    navigateur = await lancer();
    await essais[cas](navigateur, source, entree, sortie);
    console.log("1 passed, 0 failed");
    statut = 0;
} catch (erreur) {
    console.log(`FAILED: ${erreur instanceof Echec ? erreur.message : erreur.stack}`);
    console.log("0 passed, 1 failed");
} finally {
    await navigateur?.close();
    for (const d of dossiers) {
        rmSync(d, {recursive: true, force: true});
    }
}
process.exit(statut);

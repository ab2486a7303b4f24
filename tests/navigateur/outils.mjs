// What the browser tests share: a page opened as a player opens it, what the game
// waits for, its log, and the answers of a scripted game.
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, join} from "node:path";
import {pathToFileURL} from "node:url";

// The texts of the catalogues that the pages carry (console, the one both games
// share, each game's own, page, the pages' words), every language's, by name, each
// a list of its forms, singular first; and the pages' languages. The web build
// writes them (python3 -m outils textes) to the file NIM_TEXTES names, which CTest
// sets: no test reads a PO file or LINGUAS of its own.
function catalogues() {
    const chemin = process.env.NIM_TEXTES;
    if (!chemin) {
        throw new Error("NIM_TEXTES names no file: set it to the web build's textes.json, as CTest does");
    }
    return JSON.parse(readFileSync(chemin, "utf8"));
}
const CATALOGUES = catalogues();

// The pages' languages: French, then LINGUAS', in the programs' order.
export const LANGUES = CATALOGUES.langues;
// The games, as the build lists them (cmake/jeux.cmake), for the cases that go
// through each.
export const JEUX = CATALOGUES.jeux;

// The text named `nom` (its msgctxt) of a catalogue (console by default), as the
// programs write it: French (its msgid; `langue` null or "fr"), or its translation
// in `langue` (its msgstr, the singular's for a count). A test reads every game text
// here, so that a translator's fix breaks none.
export function texte_du_catalogue(nom, langue = null, catalogue = "console") {
    const formes = CATALOGUES.textes[catalogue]?.[langue ?? "fr"]?.[nom];
    if (formes === undefined) {
        throw new Error(`no ${nom} in the ${catalogue} catalogue in ${langue ?? "fr"}`);
    }
    return formes[0];
}

// What a text shows after its last line break: a question's prompt line.
export const derniere_ligne = (texte) => texte.slice(texte.lastIndexOf("\n") + 1);

export const INVITATION = texte_du_catalogue("invitation_pause");
export const HORLOGE = 1766289600000;  // the clock the page sees, in ms since 1970
// The bytes of a language's translations in a catalogue: its msgstr, every form.
const octets_des_traductions = (catalogue, langue) => Object.values(CATALOGUES.textes[catalogue][langue])
    .flat().reduce((somme, forme) => somme + Buffer.byteLength(forme), 0);

// The most a page of `jeu` may weigh: its code and French, its tab's icon (inlined
// in base64: 4/3), then what each language of the list brings, its texts (the
// games' inlined in the module, in base64; the page's own twice, for the script and
// for where no script runs). A language and the icon add their own weight; the
// code, its optimisation and its inlining stay bounded.
export const POIDS_DE_BASE = 100 * 1024;  // 115 KiB until the games' module shrank (Asyncify on the waits alone, emmalloc, -Oz)
export function poids_max(jeu) {
    const langues = LANGUES.slice(1);  // French's weight is the base's
    const icone = statSync(new URL(`../../paquet/icones/${jeu}-48.png`, import.meta.url)).size;
    return POIDS_DE_BASE + Math.ceil(4 / 3 * icone) + langues.reduce((somme, langue) => somme + Math.ceil(
        4 / 3 * (octets_des_traductions("console", langue) + octets_des_traductions(jeu, langue)) +
        2 * octets_des_traductions("page", langue)), 0);
}
export const DELAI = 10000;

export class Echec extends Error {}

export const dossiers = [];  // the folders the pages were copied to, removed at the end

export function verifier(condition, message) {
    if (!condition) {
        throw new Echec(message);
    }
}

export function ecart(recu, attendu, contexte = 80) {
    let p = 0;
    while (p < recu.length && p < attendu.length && recu[p] === attendu[p]) {
        p++;
    }
    const autour = (t) => JSON.stringify(t.slice(Math.max(0, p - contexte), p + contexte));
    return `differs at character ${p}\n  got:      ${autour(recu)}\n  expected: ${autour(attendu)}`;
}

// Opens a copy of the page alone in an empty folder, with the clock fixed, on a
// device or a viewport if one is given, with a query (`recherche`, "?lang=en"), and
// notes every request and every message of its console.
export async function ouvrir(navigateur, source, horloge = HORLOGE, appareil = null, recherche = "") {
    const dossier = mkdtempSync(join(tmpdir(), "nim-page-"));
    dossiers.push(dossier);
    const copie = join(dossier, basename(source));
    copyFileSync(source, copie);
    const page = await navigateur.newPage();
    if (appareil?.userAgent) {
        await page.emulate(appareil);
    } else if (appareil !== null) {
        await page.setViewport(appareil.viewport);
    }
    const vu = {requetes: [], messages: [], erreurs: [], url: pathToFileURL(copie).href};
    page.on("request", (r) => vu.requetes.push(r.url()));
    page.on("console", (m) => vu.messages.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => vu.erreurs.push(e.message));
    await page.evaluateOnNewDocument((t) => { Date.now = () => t; }, horloge);
    await page.goto(vu.url + recherche);
    return {page, vu};
}

// What the game waits for: "ligne", "touche", or "fin" once it has ended.
export async function etat(page) {
    try {
        const poignee = await page.waitForFunction(
            () => document.body.dataset.attente ?? (document.body.dataset.statut === undefined ? null : "fin"),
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

export const journal = (page) => page.$eval("#journal", (e) => e.textContent);

export function lignes(entree) {
    const texte = readFileSync(entree, "latin1");
    return (texte.endsWith("\n") ? texte.slice(0, -1) : texte).split("\n");
}

// Plays the answers through, pressing a key at each wait; returns the last log.
export async function derouler(page, reponses) {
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


// Ctrl and a key, as a person presses a shortcut.
export async function raccourci(page, touche) {
    await page.keyboard.down("Control");
    await page.keyboard.press(touche);
    await page.keyboard.up("Control");
}

// Puts `texte` on the system's clipboard as a person does: selected in a text area
// of its own (then gone), and Ctrl+C; the copy hands over the text itself, whose line
// ends a text area would make all LF. The focus goes back to the answer field.
export async function mettre_au_presse_papiers(page, texte) {
    await page.evaluate((t) => {
        const zone = document.createElement("textarea");
        zone.id = "presse-papiers";
        zone.value = t;
        zone.addEventListener("copy", (e) => {
            e.clipboardData.setData("text/plain", t);
            e.preventDefault();
        });
        document.body.append(zone);
        zone.focus();
        zone.select();
    }, texte);
    await raccourci(page, "c");
    await page.evaluate(() => {
        document.getElementById("presse-papiers").remove();
        document.getElementById("reponse").focus();
    });
}

// What the clipboard holds, pasted by Ctrl+V into a text area of its own (then gone).
export async function presse_papiers(page) {
    await page.evaluate(() => {
        const zone = document.createElement("textarea");
        zone.id = "presse-papiers";
        document.body.append(zone);
        zone.focus();
    });
    await raccourci(page, "v");
    return page.evaluate(() => {
        const zone = document.getElementById("presse-papiers");
        zone.remove();
        return zone.value;
    });
}

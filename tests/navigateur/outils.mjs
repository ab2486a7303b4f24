// What the browser tests share: a page opened as a player opens it, what the game
// waits for, its log, and the answers of a scripted game.
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, join} from "node:path";
import {pathToFileURL} from "node:url";

// Each catalogue of texts: the one both games share, each game's own, the pages' words.
const CATALOGUES = {console: "console/po", multiheap: "multiheap/po", singleheap: "singleheap/po",
                    page: "console/web/po"};
const MODELES = {console: "console.pot", multiheap: "multiheap.pot", singleheap: "singleheap.pot",
                 page: "page.pot"};

// The text named `nom` (its msgctxt) of a catalogue (console, the one both games
// share, by default), as the programs write it: French (its msgid; `langue` null or
// "fr"), or its translation in `langue` (its msgstr, the singular's for a count). A
// test reads every game text here, so that a translator's fix breaks none.
export function texte_du_catalogue(nom, langue = null, catalogue = "console") {
    const traduit = langue !== null && langue !== "fr";
    const fichier = traduit ? `${langue}.po` : MODELES[catalogue];
    const chemin = new URL(`../../${CATALOGUES[catalogue]}/${fichier}`, import.meta.url);
    const lignes = readFileSync(chemin, "utf8").split("\n");
    const debut = lignes.indexOf(`msgctxt "${nom}"`);
    if (debut < 0) {
        throw new Error(`no ${nom} in ${chemin}`);
    }
    const champ = traduit ? /^msgstr(\[0\])? / : /^msgid /;
    let i = lignes.findIndex((l, j) => j > debut && champ.test(l));
    let texte = "";
    for (let l = lignes[i].replace(champ, ""); l?.startsWith('"'); l = lignes[++i]) {
        texte += JSON.parse(l);  // a PO string's escapes are JSON's (\n, \t, \", \\)
    }
    return texte;
}

// What a text shows after its last line break: a question's prompt line.
export const derniere_ligne = (texte) => texte.slice(texte.lastIndexOf("\n") + 1);

export const INVITATION = texte_du_catalogue("invitation_pause");
export const HORLOGE = 1766289600000;  // the clock the page sees, in ms since 1970
// The bytes of a language's translations in a catalogue: its msgstr, every form.
function octets_des_traductions(catalogue, langue) {
    const chemin = new URL(`../../${CATALOGUES[catalogue]}/${langue}.po`, import.meta.url);
    let octets = 0;
    let entree = false;  // past a msgctxt: the header's msgstr is no text of the page
    let dans_msgstr = false;
    for (const ligne of readFileSync(chemin, "utf8").split("\n")) {
        if (ligne.startsWith("msgctxt ")) {
            entree = true;
        }
        const chaine = /^msgstr(\[[0-9]+\])? (".*")$/.exec(ligne);
        if (chaine !== null || (dans_msgstr && ligne.startsWith('"'))) {
            dans_msgstr = true;
            octets += entree ? Buffer.byteLength(JSON.parse(chaine ? chaine[2] : ligne)) : 0;
        } else {
            dans_msgstr = false;
        }
    }
    return octets;
}

// The most a page of `jeu` may weigh: its code and French, its tab's icon (inlined
// in base64: 4/3), then what each language of the list brings, its texts (the
// games' inlined in the module, in base64; the page's own twice, for the script and
// for where no script runs). A language and the icon add their own weight; the
// code, its optimisation and its inlining stay bounded.
export const POIDS_DE_BASE = 115 * 1024;  // 112 KiB until the page held a bounded log, pastes and print
export function poids_max(jeu) {
    const langues = readFileSync(new URL("../../LINGUAS", import.meta.url), "utf8").split("\n")
        .map((l) => l.replace(/#.*/, "").trim()).filter(Boolean);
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

// Drives a game's page in the system's Chromium, as a person does: types each
// answer once the question shows, presses a key or taps at each invitation, and
// reads the log as a screen reader would.
//
// usage: node navigateur.mjs partie PAGE ENTREE SORTIE   a scripted game, checked at every step
//        node navigateur.mjs telephone PAGE ENTREE SORTIE the same on a phone, by taps and typing
//        node navigateur.mjs collage PAGE ENTREE SORTIE N FIN  the first N answers pasted at once, each
//                                                         ended by FIN (lf, crlf, cr), then the game on
//        node navigateur.mjs collage_long PAGE            10,000 lines pasted at once: each an answer
//        node navigateur.mjs chargement PAGE              the page as it loads
//        node navigateur.mjs horloge PAGE ENTREE          the clock seeds the machine's chance
//        node navigateur.mjs archive ZIP                  the zip's index opens both games
//        node navigateur.mjs plateaux PAGE ECRAN          boards whole on a phone (pixel5, etroit)
//        node navigateur.mjs fin_zoomee PAGE ENTREE       at 200% zoom the end leaves the last answer seen
//        node navigateur.mjs journal_borne PAGE           2,000 answers in a log capped low: bounded, whole
//                                                         boards, copy, Ctrl+Home and the end as ever
//        node navigateur.mjs impression PAGE ENTREE       a whole game printed: every line of the log on paper
//        node navigateur.mjs clavier CAS PAGE             keys and focus (repetitions, raccourcis,
//                                                         focus, composition, defilement)
//        node navigateur.mjs accessibilite PAGE ENTREE ECRAN  axe-core at every moment (bureau, pixel5)
//        node navigateur.mjs descriptions PAGE ENTREE     the field's description at every question and key wait
//        node navigateur.mjs hebergement ZIP              the site hosted: offline, installable, policies
//        node navigateur.mjs nouvelle_release ZIP ENTETE  a new release reaches the installed site
//                                                         (ENTETE: aucun, max-age, no-cache)
//        node navigateur.mjs politique_des_hotes ZIP      the README's policy as a header: offline all the same
//        node navigateur.mjs console_vide ZIP LIEU PAGE   a page in every language, from disk or hosted
//                                                         (disque, heberge, propre): nothing on its console,
//                                                         no 404
//        node navigateur.mjs politique_de_la_page ZIP     hosted, what the page's policy lets its script fetch
//        node navigateur.mjs promesse_hors_ligne ZIP CAS  what the index says of offline play, by host and
//                                                         browser (garde, disque, sans-script...)
//        node navigateur.mjs adresses_propres ZIP STATUT  a host of clean addresses (NAME for NAME.html,
//                                                         which redirects by STATUT): links, reloads, offline
//        node navigateur.mjs partie_en PAGE ENTREE SORTIE an English game in an English browser
//        node navigateur.mjs partie_de PAGE ENTREE SORTIE a German game in a German browser
//        node navigateur.mjs partie_ru PAGE ENTREE SORTIE a Russian game in a Russian browser
//        node navigateur.mjs partie_demandee LANG PAGE ENTREE SORTIE  ?lang=LANG in a French browser:
//                                                         a game of that language, to the end
//        node navigateur.mjs langue_demandee PAGE LANG [ATTENDUE]  ?lang=LANG in a French browser:
//                                                         the game speaks ATTENDUE (LANG if none; - for empty)
//        node navigateur.mjs langue_demandee_en PAGE LANG [ATTENDUE]  the same in an English browser
//        node navigateur.mjs langue_commune DOSSIER LANG ATTENDUE  ?lang=LANG (- for empty) in a French
//                                                         browser: the index and both games speak ATTENDUE
//        node navigateur.mjs langue_commune_en DOSSIER LANG ATTENDUE  the same in an English browser
//
// Each page is copied alone into an empty folder and opened from there, from disk
// (but by hebergement). The clock (Date.now) is fixed before the page loads. Prints
// "1 passed, 0 failed" or the first difference, and exits 0 or 1.
import {spawnSync} from "node:child_process";
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, join} from "node:path";
import {pathToFileURL} from "node:url";

import {accessibilite, descriptions} from "./accessibilite.mjs";
import {MOTEUR, lancer, puppeteer} from "./chromium.mjs";
import {CLAVIER} from "./clavier.mjs";
import {SANS_LANGUE, environnement_en_locale} from "./locale.mjs";
import {adresses_propres, attendre_que, deballer, hebergement, nouvelle_release, politique_de_la_page,
        politique_des_hotes, promesse_hors_ligne, servir_en_notant} from "./hebergement.mjs";
import {fin_zoomee, impression, journal_borne, plateaux, verifier_les_lignes} from "./mise_en_page.mjs";
import {Echec, HORLOGE, INVITATION, JEUX, LANGUES, derniere_ligne, derouler, dossiers, ecart, etat, journal, lignes,
        mettre_au_presse_papiers, ouvrir, poids_max, raccourci, texte_du_catalogue, verifier} from "./outils.mjs";

// The transcript as the page must show it: text, "<pause>" and "<CLS>".
function evenements(sortie) {
    return sortie.split(/(<pause>|<CLS>)/).filter((t) => t !== "");
}

// Follows the transcript to the point where the game waits, as the page shows it:
// the log since the last clear, each answer echoed, the invitation at a key wait.
class Modele {
    constructor(sortie, invitation) {
        this.evenements = evenements(sortie);
        this.invitation = invitation;  // what the page shows at a key wait, in the game's language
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
                this.ecran += this.invitation;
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

// Plays the answers (taken from `reponses`) and compares the log with the transcript
// (`modele`) at every wait, to the game's end; or up to the first wait, once the
// transcript has reached it, at which arret(wait, answers typed) is true: that wait.
async function suivre(page, modele, reponses, facons, arret = () => false) {
    let pauses = 0;
    let tapees = 0;
    for (;;) {
        const attente = await etat(page);
        const log = await journal(page);
        if (attente === "fin") {
            modele.jusqu_a_la_fin(log);
            verifier(reponses.length === 0, `the game ended with ${reponses.length} answers left`);
            const statut = await page.$eval("body", (b) => b.dataset.statut);
            verifier(statut === "1", `exit status ${statut}, expected 1`);
            return {attente, pauses, tapees, log};
        }
        if (attente === "ligne") {
            modele.jusqu_a_la_question(log);
        } else {
            modele.jusqu_a_la_pause(log);
        }
        if (arret(attente, tapees)) {
            return {attente, pauses, tapees, log};
        }
        if (attente === "ligne") {
            verifier(reponses.length > 0, "the page asks a question after the last answer");
            const reponse = reponses.shift();
            await page.type("#reponse", reponse);
            await page.keyboard.press("Enter");
            modele.ecran += reponse + "\n";
            tapees++;
        } else {
            await continuer(page, facons[pauses % facons.length]);
            pauses++;
            modele.ecran += "\n";
        }
    }
}

// Plays a scripted game and compares the log with the transcript at every wait.
async function jouer(page, entree, sortie, facons, invitation = INVITATION) {
    const modele = new Modele(readFileSync(sortie, "utf8"), invitation);
    return (await suivre(page, modele, lignes(entree), facons)).pauses;
}

async function partie(navigateur, source, entree, sortie) {
    const {page, vu} = await ouvrir(navigateur, source);
    await jouer(page, entree, sortie, FACONS_DE_CONTINUER);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// Pastes `texte` into the answer field by Ctrl+V, from the system's clipboard. But
// WebKitGTK's clipboard makes every line end LF: there a text with CR reaches the
// field as the paste event the test dispatches itself, its DataTransfer holding the
// text, at the field's caret.
async function coller(page, texte) {
    if (MOTEUR === "webkit" && texte.includes("\r")) {
        await page.evaluate((t) => {
            const donnees = new DataTransfer();
            donnees.setData("text/plain", t);
            const evenement = new ClipboardEvent("paste", {clipboardData: donnees, bubbles: true, cancelable: true});
            document.getElementById("reponse").dispatchEvent(evenement);
        }, texte);
        return;
    }
    await mettre_au_presse_papiers(page, texte);
    await raccourci(page, "v");
}

// The line ends that a paste may hold.
const FINS_DE_LIGNE = {lf: "\n", crlf: "\r\n", cr: "\r"};

// A scripted game whose first N answers are pasted at its first question, by Ctrl+V,
// each ended by FIN (lf, crlf, cr), and the next answer after them, unfinished. The
// pasted lines answer a question each, as the game takes the same bytes from a file,
// up to the first key wait, which drops the rest; what follows the last line end
// stays in the field. The same page with the same answers typed one by one, checked
// against the transcript, is the reference; then the game goes on to its end, the
// answers dropped typed again, against the transcript.
async function collage(navigateur, source, entree, sortie, n, fin) {
    const collees = Number(n);
    const modele = new Modele(readFileSync(sortie, "utf8"), INVITATION);
    const reponses = lignes(entree);
    const a = await ouvrir(navigateur, source);
    const reference = await suivre(a.page, modele, [...reponses], FACONS_DE_CONTINUER,
                                   (attente, tapees) => tapees === collees || (attente === "touche" && tapees > 0));
    await a.page.close();
    const {page, vu} = await ouvrir(navigateur, source);
    verifier(await etat(page) === "ligne", "the page does not start with a question");
    const inachevee = reponses[collees];
    await coller(page, reponses.slice(0, collees).map((r) => r + FINS_DE_LIGNE[fin]).join("") + inachevee);
    const attente = await etat(page);
    const log = await journal(page);
    verifier(attente === reference.attente, `after the paste the game waits for a ${attente}, typed for a ${reference.attente}`);
    verifier(log === reference.log, `after the paste the log ${ecart(log, reference.log)}`);
    const champ = await page.$eval("#reponse", (c) => c.value);
    const attendu = attente === "ligne" ? inachevee : "";
    verifier(champ === attendu, `after the paste the field holds ${JSON.stringify(champ)}, not ${JSON.stringify(attendu)}`);
    console.log(`${reference.tapees} of ${collees} pasted lines answered, then a ${attente === "ligne" ? "question" : "key wait"}`);
    const restantes = reponses.slice(reference.tapees);
    if (attente === "ligne") {
        await page.keyboard.press("Enter");  // the unfinished answer, finished
        modele.ecran += restantes.shift() + "\n";
    } else {
        await continuer(page, "x");
        modele.ecran += "\n";
    }
    await suivre(page, modele, restantes, FACONS_DE_CONTINUER);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// A paste of 10,000 lines at the first question, one of them longer than any answer
// the game keeps: each is an answer, refused and asked again as it is typed; the
// page takes them all, its log keeps its cap (a terminal's scrollback, 10,000 lines),
// and the unfinished answer after them waits in the field.
const COLLEES = 10000;
const LIGNES_DU_JOURNAL = 10000;

async function collage_long(navigateur, source) {
    const {page, vu} = await ouvrir(navigateur, source);
    verifier(await etat(page) === "ligne", "the page does not start with a question");
    // What a refused answer adds, typed: itself, then the question again.
    const refusee = async (reponse) => {
        const avant = await journal(page);
        await page.type("#reponse", `${reponse}\n`);
        verifier(await etat(page) === "ligne", `"${reponse.slice(0, 10)}" was not refused`);
        const apres = await journal(page);
        verifier(apres.startsWith(avant + reponse + "\n"), `"${reponse.slice(0, 10)}" was not echoed`);
        return apres.slice(avant.length + reponse.length + 1);
    };
    const question = await refusee("9");
    const longue = "1".repeat(300);
    verifier(await refusee(longue) === question, "an over-long line typed is not refused as another");
    const avant = await journal(page);
    const collees = Array.from({length: COLLEES}, (_, i) => (i === COLLEES / 2 ? longue : "9"));
    const debut = Date.now();
    await coller(page, collees.map((l) => `${l}\n`).join("") + "1");
    verifier(await etat(page) === "ligne", "the game does not ask after the paste");
    console.log(`${COLLEES} lines pasted, answered in ${Date.now() - debut} ms (through the driver)`);
    const log = await journal(page);
    const attendu = avant + collees.map((l) => `${l}\n${question}`).join("");
    const tenues = await page.evaluate(() => document.querySelectorAll("#journal .bloc > span").length);
    verifier(attendu.endsWith(log) && attendu[attendu.length - log.length - 1] === "\n",
             `after the paste the log is not the end of every answer refused: ${ecart(log, attendu.slice(-log.length))}`);
    verifier(tenues <= LIGNES_DU_JOURNAL && tenues > LIGNES_DU_JOURNAL / 2,
             `the log holds ${tenues} lines, its cap ${LIGNES_DU_JOURNAL}`);
    verifier(await page.$eval("#reponse", (c) => c.value) === "1", "the unfinished answer is not in the field");
    // Finished, it is the display mode: the game goes on to its configuration.
    await page.keyboard.press("Enter");
    const configuration = derniere_ligne(texte_du_catalogue("question_config", null, jeu_de(source))).trim();
    verifier(await etat(page) === "ligne" && (await journal(page)).trimEnd().endsWith(configuration),
             "the answer in the field was not taken");
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// The game a page plays: its file's name.
const jeu_de = (source) => basename(source, ".html");

// The page's own texts, as the page of `jeu` in `langue` shows them.
function textes_attendus(jeu, langue) {
    const mot = (nom) => texte_du_catalogue(nom, langue, "page");
    return {etiquette: mot("reponse"), fin: mot("fin"), titre: mot(`titre_${jeu}`)};
}

// The introduction's title of `jeu` in `langue`, as the game shows it.
const titre_du_jeu = (jeu, langue) => texte_du_catalogue("intro_titre", langue, jeu);

async function textes_de_la_page(page, jeu, langue) {
    const attendu = textes_attendus(jeu, langue);
    const vue = await page.evaluate(() => ({
        langue: document.documentElement.lang, titre: document.title,
        etiquette: document.getElementById("reponse").getAttribute("aria-label"),
        fin: document.getElementById("annonce").textContent,
    }));
    verifier(vue.langue === langue, `the page's language is '${vue.langue}', expected '${langue}'`);
    verifier(vue.titre === attendu.titre, `the title is '${vue.titre}'`);
    verifier(vue.etiquette === attendu.etiquette, `the field is labelled '${vue.etiquette}'`);
    verifier(vue.fin === "" || vue.fin === attendu.fin, `the end notice says '${vue.fin}'`);
}


// A game in a browser whose language is the fixture's (partie_en, partie_de,
// partie_ru), or asked for by the address (`recherche`, ?lang=ru): the game and the
// page's own texts in that language, to the end.
async function partie_traduite(langue, navigateur, source, entree, sortie, recherche = "") {
    const {page, vu} = await ouvrir(navigateur, source, HORLOGE, null, recherche);
    await jouer(page, entree, sortie, FACONS_DE_CONTINUER, texte_du_catalogue("invitation_pause", langue));
    await textes_de_la_page(page, jeu_de(source), langue);
    verifier(await page.$eval("#annonce", (e) => e.textContent) === textes_attendus(jeu_de(source), langue).fin,
             `no end notice in ${langue}`);
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// The address's lang parameter comes first, then the browser's languages, from disk
// too: the game and the page speak `attendue`.
async function langue_demandee(navigateur, source, parametre, attendue = parametre) {
    const demandee = parametre === "-" ? "" : parametre;  // "-": the parameter empty
    const {page} = await ouvrir(navigateur, source, HORLOGE, null, `?lang=${demandee}`);
    verifier(await etat(page) === "ligne", "the page does not start with a question");
    const titre = titre_du_jeu(jeu_de(source), attendue);
    verifier((await journal(page)).includes(titre), `?lang=${demandee}: the game does not speak ${attendue}`);
    await textes_de_la_page(page, jeu_de(source), attendue);
}

// The address's lang parameter, whatever its length and spelling, gives the index
// and every game, from disk, one language: `attendue`. What a person sees: the
// index's section in that language, a game's introduction and its page's lang.
async function langue_commune(navigateur, pages, parametre, attendue) {
    const valeur = parametre === "-" ? "" : parametre;  // "-": the parameter empty
    const vues = [];
    for (const nom of ["index", ...JEUX]) {
        const {page} = await ouvrir(navigateur, join(pages, `${nom}.html`), HORLOGE, null,
                                    `?lang=${encodeURIComponent(valeur)}`);
        if (nom === "index") {
            vues.push(["index", await page.evaluate(() => {
                const montrees = [...document.querySelectorAll("main > section:not([hidden])")];
                return montrees.length === 1 && montrees[0].lang === document.documentElement.lang ? montrees[0].lang
                    : `${montrees.length} sections`;
            })]);
        } else {
            verifier(await etat(page) === "ligne", `${nom} does not start with a question`);
            const log = await journal(page);
            const parle = LANGUES.find((l) => log.includes(titre_du_jeu(nom, l))) ?? "no language";
            const lang = await page.evaluate(() => document.documentElement.lang);
            vues.push([nom, parle === lang ? parle : `${parle} (the page's lang ${lang})`]);
        }
        await page.close();
    }
    const court = valeur.length > 40 ? `${valeur.slice(0, 20)}...${valeur.slice(-20)} (${valeur.length} characters)` : valeur;
    verifier(vues.every(([, langue]) => langue === attendue),
             `?lang=${court}: ${vues.map(([nom, langue]) => `${nom} in ${langue}`).join(", ")}; expected ${attendue}`);
}

// On a phone: a touch screen, a narrow viewport; every wait ended by a tap, every
// answer typed, prose wrapped to the screen and board lines whole.
async function telephone(navigateur, source, entree, sortie) {
    const appareil = puppeteer.KnownDevices["Pixel 5"];
    const {page, vu} = await ouvrir(navigateur, source, HORLOGE, appareil);
    const pauses = await jouer(page, entree, sortie, ["tap"]);
    verifier(pauses > 0, "the game had no key wait to tap");
    await verifier_les_lignes(page, "at the end");
    verifier(vu.erreurs.length === 0, `errors on the page: ${vu.erreurs.join("; ")}`);
}

// The page at load: the answer field focused and labelled, the log a live region,
// no request outside the page, nothing said on its console, and its weight.
async function chargement(navigateur, source) {
    const poids = statSync(source).size;
    const plafond = poids_max(jeu_de(source));
    verifier(poids <= plafond, `the page weighs ${poids} bytes, more than ${plafond}`);
    const {page, vu} = await ouvrir(navigateur, source);
    verifier(await etat(page) === "ligne", "the page does not start with a question");
    const vue = await page.evaluate(() => ({
        focus: document.activeElement.id,
        etiquette: document.activeElement.getAttribute("aria-label"),
        langue: document.documentElement.lang,
        role: document.getElementById("journal").getAttribute("role"),
        csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? "",
        description: document.querySelector('meta[name="description"]')?.content ?? "",
        manifeste: document.querySelector('link[rel="manifest"]') !== null,
        panne: document.getElementById("panne").hidden,
        decrit_par: document.getElementById(document.activeElement.getAttribute("aria-describedby"))?.textContent ?? "",
    }));
    verifier(vue.focus === "reponse", `the focus is on '${vue.focus}', not the answer field`);
    verifier(vue.etiquette === textes_attendus(jeu_de(source), "fr").etiquette,
             `the field is labelled '${vue.etiquette}'`);
    verifier(vue.langue === "fr", `the page's language is '${vue.langue}'`);
    verifier(vue.role === "log", `the log's role is '${vue.role}'`);
    // The site's own by default (its manifest, hosted), and nothing for every other
    // kind of fetch but the page's script, style and icon, the site's icons and its worker.
    const regles = Object.fromEntries(vue.csp.split(";").map((r) => r.trim().split(/\s+/))
        .map(([nom, ...sources]) => [nom, sources.join(" ")]));
    const rien = ["connect-src", "font-src", "media-src", "object-src", "child-src", "frame-src", "base-uri"];
    verifier(regles["default-src"] === "'self'" && rien.every((r) => regles[r] === "'none'") &&
             regles["img-src"] === "'self' data:" && regles["worker-src"] === "'self'", `the policy is '${vue.csp}'`);
    verifier(vue.description.length > 0, "no meta description");
    verifier(!vue.manifeste, "from disk, the page asks for a manifest");
    verifier(vue.panne, "the page says the game could not start");
    const question = derniere_ligne(texte_du_catalogue("question_affichage", null, jeu_de(source))).trim();
    verifier(vue.decrit_par.includes(question),
             `the field is described by ${JSON.stringify(vue.decrit_par)}, not its question`);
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
    const tar = spawnSync("cmake", ["-E", "tar", "xf", zip],
                          {cwd: dossier, env: environnement_en_locale(SANS_LANGUE)});
    verifier(tar.status === 0, `the zip does not unpack: ${tar.stderr}`);
    const [racine, ...autres] = readdirSync(dossier);
    verifier(autres.length === 0, `the zip holds more than one folder: ${readdirSync(dossier)}`);
    const fichiers = readdirSync(join(dossier, racine)).sort();
    // A manifest a language: French's, and one for each of the list.
    const codes = LANGUES.slice(1);
    const attendus = ["index.html", ...codes.map((c) => `manifest-${c}.webmanifest`), "manifest.webmanifest",
                      ...JEUX.map((j) => `${j}.html`), "site-192.png", "site-512.png", "sw.js"].sort();
    verifier(JSON.stringify(fichiers) === JSON.stringify(attendus), `the zip holds ${fichiers}`);
    for (const jeu of JEUX) {
        for (const langue of LANGUES) {
            const titre = titre_du_jeu(jeu, langue);
            const page = await navigateur.newPage();
            // The index in that language, by the address as by a browser's languages.
            await page.goto(pathToFileURL(join(dossier, racine, "index.html")).href + `?lang=${langue}`);
            verifier(await page.evaluate(() => document.documentElement.lang) === langue,
                     `the index (?lang=${langue}) is not in ${langue}`);
            await Promise.all([page.waitForNavigation(), page.click(`a[href="${jeu}.html?lang=${langue}"]`)]);
            verifier(await etat(page) === "ligne", `${jeu} (${langue}) does not start with a question`);
            verifier((await journal(page)).includes(titre), `${jeu} (${langue}) shows no introduction in its language`);
            verifier(await page.evaluate(() => document.documentElement.lang) === langue,
                     `${jeu} (${langue}): the page's language is not ${langue}`);
            await page.close();
        }
    }
}

// A page of the site (the index or a game's) in every language, from disk
// (copied alone into an empty folder), hosted, or on a host of clean addresses
// (propre: NAME.html redirected to NAME), its worker answering the loads after the
// first: nothing said on its console, no error, and no request that the host could
// not answer, the tab's icon's included. WebKit's console comes from a browser of
// its own (webkit.mjs), in that language.
async function console_vide(navigateur, zip, lieu, nom) {
    const site = deballer(zip);
    let hote = null;
    let racine;
    if (lieu !== "disque") {
        hote = await servir_en_notant(site, {propres: lieu === "propre" ? 308 : null});
        racine = `http://127.0.0.1:${hote.serveur.address().port}`;
    } else {
        const seule = mkdtempSync(join(tmpdir(), "nim-page-"));
        dossiers.push(seule);
        copyFileSync(join(site, `${nom}.html`), join(seule, `${nom}.html`));
        racine = pathToFileURL(seule).href;
    }
    const dits = [];
    try {
        for (const langue of LANGUES) {
            const adresse = `${racine}/${nom}.html?lang=${langue}`;
            if (MOTEUR === "webkit") {
                // A browser of that language: from disk, it does not take the query.
                const fichier = hote === null ? adresse.slice(0, adresse.indexOf("?")) : adresse;
                dits.push(...(await navigateur.console_de(fichier, langue)).map((m) => `${langue}: ${m}`));
                continue;
            }
            const page = await navigateur.newPage();
            page.on("console", (m) => dits.push(`${langue}: ${m.type()}: ${m.text()}`));
            page.on("pageerror", (e) => dits.push(`${langue}: error: ${e.message}`));
            await page.goto(adresse);
            await attendre_que(page, (l) => document.documentElement.lang === l && document.readyState === "complete",
                               `${adresse}: the page is not in ${langue}`, undefined, langue);
            if (nom !== "index") {
                verifier(await etat(page) === "ligne", `${adresse}: the game does not start with a question`);
            }
            if (hote !== null) {
                await attendre_que(page, () => navigator.serviceWorker?.controller != null,
                                   `${adresse}: no worker took control of the site`);
            }
            await page.close();
        }
    } finally {
        hote?.serveur.close();
        hote?.serveur.closeAllConnections();
    }
    verifier(dits.length === 0, `the console said:\n  ${dits.join("\n  ")}`);
    const refusees = (hote?.requetes ?? []).filter((r) => r.statut >= 400);
    verifier(refusees.length === 0, `the host could not answer ${refusees.map((r) => `${r.chemin} (${r.statut})`)}`);
}

const [cas, ...parametres] = process.argv.slice(2);
const essais = {partie, collage, collage_long, partie_en: (...a) => partie_traduite("en", ...a), partie_de: (...a) => partie_traduite("de", ...a),
                partie_ru: (...a) => partie_traduite("ru", ...a),
                partie_demandee: (navigateur, langue, ...a) => partie_traduite(langue, navigateur, ...a, `?lang=${langue}`),
                langue_demandee, langue_demandee_en: langue_demandee,
                langue_commune, langue_commune_en: langue_commune,
                telephone, chargement, horloge, archive, plateaux, fin_zoomee, journal_borne, impression,
                clavier: (navigateur, nom, source) => CLAVIER[nom](navigateur, source),
                accessibilite, descriptions, hebergement, nouvelle_release, politique_des_hotes, adresses_propres,
                console_vide, politique_de_la_page, promesse_hors_ligne};
if (!(cas in essais) || parametres.length === 0 || (cas === "clavier" && !(parametres[0] in CLAVIER))) {
    console.log("usage: node navigateur.mjs CASE ARGUMENTS... (see the head of this file)");
    process.exit(2);
}
let navigateur = null;
let statut = 1;
try {
    // The scrollbars shown where a case drags one.
    const langues_des_cas = {_en: "en-US", _de: "de-DE", _ru: "ru-RU"};
    const suffixe = Object.keys(langues_des_cas).find((s) => cas.endsWith(s));
    // Chromium's, hidden headless, for the press on the log's scrollbar too; the other
    // engines' overlay ones as players have them.
    const barres = parametres[0] === "barre_a_la_pause" || (parametres[0] === "pression_defilante" && MOTEUR === "chromium");
    navigateur = await lancer(langues_des_cas[suffixe] ?? "fr-FR", barres);
    await essais[cas](navigateur, ...parametres);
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

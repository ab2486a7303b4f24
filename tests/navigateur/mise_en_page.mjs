// The log as a player sees it on any screen: a board line is one line, scrolled
// sideways if need be, prose wraps to the screen, and the end leaves the last
// answer in view.
import {spawnSync} from "node:child_process";
import {mkdtempSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";

import {MOTEUR, puppeteer} from "./chromium.mjs";
import {derouler, dossiers, ecart, etat, journal, lignes, ouvrir, presse_papiers, raccourci,
        texte_du_catalogue, verifier} from "./outils.mjs";

// The screens: a Pixel 5, the narrowest phone (320 CSS px), a desktop at 200% zoom.
export const ECRANS = {
    pixel5: puppeteer.KnownDevices["Pixel 5"],
    etroit: {viewport: {width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
             userAgent: puppeteer.KnownDevices["Pixel 5"].userAgent},
    zoom200: {viewport: {width: 640, height: 360, deviceScaleFactor: 2}},
};

// To the first move of the classic board and of a wide one, in display mode M.
const CONFIGURATIONS = {
    multiheap: {classique: ["1", "1", "1"], large: ["2", "3", "50", "7", "20", "1", "1"]},
    singleheap: {classique: ["1", "1", "1"], large: ["2", "100", "1", "3", "1", "1"]},
};

// Every line of the log, its kind and its rendered boxes, beside the log's width.
// Prose is measured by its words: the blanks that end a wrapped line hang past the
// edge, unseen, as a terminal's do.
function mesurer() {
    function droite_des_mots(l) {
        let droite = 0;
        for (const noeud of l.childNodes) {
            for (const mot of noeud.data.matchAll(/[^\s]+/g)) {
                const r = document.createRange();
                r.setStart(noeud, mot.index);
                r.setEnd(noeud, mot.index + mot[0].length);
                droite = Math.max(droite, r.getBoundingClientRect().right);
            }
        }
        return droite;
    }
    const j = document.getElementById("journal");
    const cadre = j.getBoundingClientRect();
    const hauteur = parseFloat(getComputedStyle(j).lineHeight);
    const lignes = [...j.querySelectorAll(".bloc > span")].map((l) => {
        const texte = document.createRange();
        const contenu = l.firstChild;
        texte.setStart(contenu, 0);
        texte.setEnd(l.lastChild, l.lastChild.length - (l.textContent.endsWith("\n") ? 1 : 0));
        const boites = [...texte.getClientRects()].filter((b) => b.width > 0);
        return {texte: l.textContent, plateau: l.classList.contains("plateau"),
                hauteur: texte.getBoundingClientRect().height,
                lignes_rendues: new Set(boites.map((b) => Math.round(b.top))).size,
                droite: droite_des_mots(l),
                // where the line ends in the log's scrolled content
                fin: Math.max(0, ...boites.map((b) => b.right)) - cadre.left - j.clientLeft + j.scrollLeft};
    });
    return {lignes, hauteur, droite: cadre.left + j.clientLeft + j.clientWidth, etendue: j.scrollWidth,
            police: parseFloat(getComputedStyle(j).fontSize)};
}

// Board lines are one rendered line each, and the log scrolls sideways to their end;
// prose never reaches past the log's edge.
export async function verifier_les_lignes(page, contexte) {
    const m = await page.evaluate(mesurer);
    verifier(m.police >= 12, `${contexte}: text of ${m.police} px, under 12`);
    let plateaux = 0;
    for (const l of m.lignes) {
        const visible = l.texte.replace(/\n$/, "");
        if (visible.trim() === "") {
            continue;
        }
        if (visible.includes("|")) {
            verifier(l.plateau, `${contexte}: a board line taken for prose: ${JSON.stringify(visible)}`);
        }
        if (l.plateau) {
            plateaux++;
            verifier(l.lignes_rendues === 1 && l.hauteur < 1.5 * m.hauteur,
                     `${contexte}: a board line on ${l.lignes_rendues} lines, ${l.hauteur} px high: ${JSON.stringify(visible)}`);
            verifier(l.fin <= m.etendue + 1,
                     `${contexte}: a board line's end out of the log's sideways scroll (${l.fin} > ${m.etendue} px): ` +
                     JSON.stringify(visible));
        } else {
            verifier(l.droite <= m.droite + 0.5,
                     `${contexte}: prose past the screen's edge (${l.droite} > ${m.droite}): ${JSON.stringify(visible)}`);
        }
    }
    return plateaux;
}

// The classic and a wide board of the game, in each display mode, on one screen.
export async function plateaux(navigateur, source, ecran) {
    const jeu = source.includes("multiheap") ? "multiheap" : "singleheap";
    for (const [nom, reponses] of Object.entries(CONFIGURATIONS[jeu])) {
        for (const mode of ["0", "1", "2"]) {
            const {page} = await ouvrir(navigateur, source, undefined, ECRANS[ecran]);
            await derouler(page, [mode, ...reponses]);
            const vus = await verifier_les_lignes(page, `${nom} board, mode ${mode}`);
            verifier(vus > 0, `${nom} board, mode ${mode}: no board line in the log`);
            await page.close();
        }
    }
}

// A whole game at 200% zoom: at its end the last answer stays within the log's view.
export async function fin_zoomee(navigateur, source, entree) {
    const {page} = await ouvrir(navigateur, source, undefined, ECRANS.zoom200);
    const reponses = lignes(entree);
    await derouler(page, reponses);
    await page.waitForFunction(() => document.body.dataset.statut !== undefined);
    await page.evaluate(() => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait))));
    const vue = await page.evaluate((derniere) => {
        const j = document.getElementById("journal");
        const cadre = j.getBoundingClientRect();
        const l = [...j.querySelectorAll(".bloc > span")].reverse()
            .find((s) => s.textContent.endsWith(`${derniere}\n`));
        if (l === undefined) {
            return null;
        }
        const b = l.getBoundingClientRect();
        return {haut: b.top, bas: b.bottom, cadre_haut: cadre.top, cadre_bas: cadre.top + j.clientHeight};
    }, reponses[reponses.length - 1]);
    verifier(vue !== null, "the last answer is not in the log");
    verifier(vue.haut >= vue.cadre_haut - 0.5 && vue.bas <= vue.cadre_bas + 0.5,
             `the last answer is out of view: ${vue.haut}-${vue.bas} px, the log shows ${vue.cadre_haut}-${vue.cadre_bas} px`);
    await page.close();
}

// A long session in a log capped low (the address's ?lignes=): display mode 1, whose
// log is never cleared, then round after round the game stopped at the first move
// and replayed, the player first; its answers typed ahead, a batch at a time.
const PLAFOND = 200;
const REPONSES_DE_LA_SESSION = 2000;
const PAR_LOT = 50;
const TOUR = ["0", "1", "1"];
// The most nodes the log may hold: each line its span and the few texts that wrote
// it (a prompt and its answer are two), each block one more.
const NOEUDS_MAX = 3 * PLAFOND;

// Watches the log after every batch of changes, as it moves: its most lines and
// nodes, and each time it began in the middle of a board (a run of board and blank
// lines with a board line both among the lines gone and among those it holds).
function suivre_le_journal() {
    const j = document.getElementById("journal");
    const vues = [];            // every line the log ever took, in order
    const rang = new Map();     // a line's place in `vues`
    const suivi = {lignes: 0, noeuds: 0, coupes: [], vues};
    window.__suivi = suivi;
    const genre = (l) => (l.classList.contains("plateau") ? "plateau" : l.textContent.trim() === "" ? "blanc" : "prose");
    // Whether a board line comes before prose, from line i on in the direction pas.
    const plateau_avant_la_prose = (lignes, i, pas) => {
        for (; i >= 0 && i < lignes.length && genre(lignes[i]) !== "prose"; i += pas) {
            if (genre(lignes[i]) === "plateau") {
                return true;
            }
        }
        return false;
    };
    new MutationObserver((changements) => {
        for (const c of changements) {
            for (const n of c.addedNodes) {
                if (n.nodeName === "SPAN") {
                    rang.set(n, vues.length);
                    vues.push(n);
                }
            }
        }
        const tenues = j.querySelectorAll(".bloc > span");
        suivi.lignes = Math.max(suivi.lignes, tenues.length);
        let noeuds = 0;
        for (const w = document.createTreeWalker(j); w.nextNode();) {
            noeuds++;
        }
        suivi.noeuds = Math.max(suivi.noeuds, noeuds);
        const premiere = rang.get(tenues[0]);
        if (premiere > 0 && plateau_avant_la_prose([...tenues].slice(0, 50), 0, 1) &&
            plateau_avant_la_prose(vues, premiere - 1, -1)) {
            suivi.coupes.push(vues.slice(Math.max(0, premiere - 3), premiere + 3).map((l) => l.textContent));
        }
    }).observe(j, {childList: true, subtree: true});
}

// In a log capped at PLAFOND lines, 2,000 answers: the log never holds more lines
// than its cap nor more nodes than their bound, never begins inside a board, and
// still scrolls to its top with Ctrl+Home, selects and copies; the game's end is said
// and focused as ever.
export async function journal_borne(navigateur, source) {
    const {page} = await ouvrir(navigateur, source, undefined, {viewport: {width: 800, height: 400}},
                                `?lignes=${PLAFOND}`);
    await derouler(page, ["1", "1", "1", "1"]);
    await page.evaluate(suivre_le_journal);
    for (let donnees = 0; donnees < REPONSES_DE_LA_SESSION; donnees += PAR_LOT) {
        const lot = Array.from({length: PAR_LOT}, (_, i) => TOUR[(donnees + i) % TOUR.length]);
        await page.keyboard.type(lot.map((r) => `${r}\n`).join(""));
        verifier(await etat(page) === "ligne", `after ${donnees + PAR_LOT} answers the game does not ask`);
    }
    const suivi = await page.evaluate(() => {
        const s = window.__suivi;
        return {lignes: s.lignes, noeuds: s.noeuds, coupes: s.coupes, vues: s.vues.length,
                tenues: document.querySelectorAll("#journal .bloc > span").length};
    });
    console.log(`lines seen ${suivi.vues}, held ${suivi.tenues} (at most ${suivi.lignes}), nodes at most ${suivi.noeuds}`);
    verifier(suivi.vues > 10 * PLAFOND, `the session wrote only ${suivi.vues} lines`);
    verifier(suivi.lignes <= PLAFOND, `the log held ${suivi.lignes} lines, more than its cap of ${PLAFOND}`);
    verifier(suivi.tenues >= PLAFOND / 2, `the log holds ${suivi.tenues} lines of its cap of ${PLAFOND}`);
    verifier(suivi.noeuds <= NOEUDS_MAX, `the log held ${suivi.noeuds} nodes, more than ${NOEUDS_MAX}`);
    verifier(suivi.coupes.length === 0, `the log began inside a board: ${JSON.stringify(suivi.coupes[0])}`);

    // Ctrl+Home, once the log has followed its end: the log at its top, its first line in view.
    await page.evaluate(() => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait))));
    await raccourci(page, "Home");
    const haut = await page.$eval("#journal", (j) => {
        const premiere = j.querySelector(".bloc > span").getBoundingClientRect();
        return {defile: j.scrollTop, premiere: premiere.top - j.getBoundingClientRect().top};
    });
    verifier(haut.defile === 0 && haut.premiere > -5 && haut.premiere < 50,
             `Ctrl+Home: the log at ${haut.defile} px, its first line at ${haut.premiere} px`);
    // A drag over its first lines selects them, and Ctrl+C copies what it selected.
    const b = await page.$eval("#journal", (j) => { const r = j.getBoundingClientRect(); return [r.left, r.top]; });
    await page.mouse.move(b[0] + 2, b[1] + 2);
    await page.mouse.down();
    await page.mouse.move(b[0] + 300, b[1] + 100, {steps: 5});
    await page.mouse.up();
    const selection = await page.evaluate(() => document.getSelection().toString());
    const tenu = await journal(page);
    verifier(selection.split("\n").length > 2 && tenu.indexOf(selection) >= 0 && tenu.indexOf(selection) < 3,
             `the drag selected ${JSON.stringify(selection)}, not the log's first lines`);
    await raccourci(page, "c");
    const copie = await presse_papiers(page);
    verifier(copie === selection, `Ctrl+C copied ${JSON.stringify(copie)}, not ${JSON.stringify(selection)}`);

    // The end: said outside the log, the new game's button focused.
    await page.evaluate(() => document.getSelection().removeAllRanges());
    // The round to its end, then the game stopped and neither replayed nor played again.
    const fin_du_tour = TOUR.slice(REPONSES_DE_LA_SESSION % TOUR.length);
    await page.type("#reponse", [...fin_du_tour, "0", "0", "0"].map((r) => `${r}\n`).join(""));
    verifier(await etat(page) === "fin", "the game did not end");
    const fin = await page.evaluate(() => ({statut: document.body.dataset.statut, focus: document.activeElement.id,
                                            annonce: document.getElementById("annonce").textContent}));
    verifier(fin.statut === "1", `exit status ${fin.statut}`);
    verifier(fin.annonce === texte_du_catalogue("fin", null, "page"), `the end notice says ${JSON.stringify(fin.annonce)}`);
    verifier(fin.focus === "rejouer", `at the end the focus is on '${fin.focus}'`);
    await page.close();
}

// The log printed on paper, as the engine prints the page (A4, its own margins).
async function imprimer(page) {
    const pdf = join(mkdtempSync(join(tmpdir(), "nim-impression-")), "page.pdf");
    dossiers.push(dirname(pdf));
    writeFileSync(pdf, await page.pdf({format: "A4"}));
    const texte = spawnSync("pdftotext", ["-raw", "-enc", "UTF-8", pdf, "-"], {encoding: "utf8"});
    verifier(texte.status === 0, `pdftotext: ${texte.error ?? texte.stderr}`);
    // The first page at 50 dots an inch, in grey (a PGM: its header, then a byte a dot).
    const image = spawnSync("pdftoppm", ["-f", "1", "-l", "1", "-r", "50", "-gray", pdf]);
    verifier(image.status === 0, `pdftoppm: ${image.error ?? image.stderr}`);
    const entete = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(image.stdout.toString("latin1"));
    return {texte: texte.stdout, points: image.stdout.subarray(entete[0].length)};
}

// A whole game printed: the paper holds every line of the log in order and nothing
// else (neither the field nor the notices nor the button), in black on white. Where
// the engine can lay the page out for print before the eyes (Chromium), every line
// lies within the page, and the log is not clipped.
export async function impression(navigateur, source, entree) {
    const {page} = await ouvrir(navigateur, source);
    await derouler(page, lignes(entree));
    verifier(await etat(page) === "fin", "the game did not end");
    const tenu = await journal(page);
    const {texte, points} = await imprimer(page);
    const serre = (t) => t.replace(/\s+/g, "");
    verifier(serre(texte) === serre(tenu), `the paper does not hold the log, and it alone: ${ecart(serre(texte), serre(tenu))}`);
    const sombres = points.filter((p) => p < 64).length;
    const blancs = points.filter((p) => p > 240).length;
    verifier(sombres > 0 && blancs > 0.9 * points.length,
             `the paper is not black on white: ${sombres} dark dots, ${blancs} white of ${points.length}`);
    if (MOTEUR === "chromium") {
        await page.emulateMediaType("print");
        const m = await page.evaluate(() => {
            const j = document.getElementById("journal");
            const largeur = document.documentElement.clientWidth;
            const hors = [...j.querySelectorAll(".bloc > span")].filter((l) =>
                [...l.getClientRects()].some((r) => r.left < 0 || r.right > largeur + 0.5));
            return {hors: hors.map((l) => l.textContent), cache: j.scrollHeight - j.clientHeight,
                    visibles: ["reponse", "annonce", "rejouer", "panne"].filter((id) =>
                        document.getElementById(id).getClientRects().length > 0)};
        });
        verifier(m.hors.length === 0, `printed, lines out of the page: ${JSON.stringify(m.hors.slice(0, 3))}`);
        verifier(m.cache <= 1, `printed, the log hides ${m.cache} px of its lines`);
        verifier(m.visibles.length === 0, `printed, the page shows ${m.visibles.join(", ")}`);
    }
    await page.close();
}

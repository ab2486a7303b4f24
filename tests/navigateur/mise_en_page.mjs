// The log as a player sees it on any screen: a board line is one line, scrolled
// sideways if need be, prose wraps to the screen, and the end leaves the last
// answer in view.
import {puppeteer} from "./chromium.mjs";
import {derouler, lignes, ouvrir, verifier} from "./outils.mjs";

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
                droite: droite_des_mots(l)};
    });
    return {lignes, hauteur, droite: cadre.left + j.clientLeft + j.clientWidth, police: parseFloat(getComputedStyle(j).fontSize)};
}

// Board lines are one rendered line each; prose never reaches past the log's edge.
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

// What a screen reader and an audit find: axe-core at every moment of a game (its
// load, a question, a key wait, after a clear, the end), on one screen.
import {createRequire} from "node:module";
import {readFileSync} from "node:fs";

import {etat, journal, lignes, ouvrir, verifier} from "./outils.mjs";
import {ECRANS} from "./mise_en_page.mjs";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

async function auditer(page, moment) {
    if (!await page.evaluate(() => window.axe !== undefined)) {
        await page.evaluate(AXE);  // the audit runs beside the page, as an extension would
    }
    const violations = await page.evaluate(async () => {
        const r = await window.axe.run(document, {resultTypes: ["violations"]});
        return r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
    });
    verifier(violations.length === 0, `at ${moment}: ${violations.join("; ")}`);
}

// Plays the scripted game, auditing the page at the first of each moment.
export async function accessibilite(navigateur, source, entree, ecran) {
    const {page} = await ouvrir(navigateur, source, undefined, ecran === "bureau" ? null : ECRANS[ecran]);
    const reponses = lignes(entree);
    const vus = new Set();
    let longueur = 0;
    const moment = async (nom) => {
        if (!vus.has(nom)) {
            vus.add(nom);
            await auditer(page, nom);
        }
    };
    for (let questions = 0; ; questions++) {
        const attente = await etat(page);
        const log = await journal(page);
        if (log.length < longueur) {
            await moment("a clear");
        }
        longueur = log.length;
        if (attente === "fin") {
            await moment("the end");
            break;
        }
        if (attente === "ligne") {
            await moment(questions === 0 ? "the load" : "a question");
            verifier(reponses.length > 0, "the page asks a question after the last answer");
            await page.type("#reponse", reponses.shift());
            await page.keyboard.press("Enter");
        } else {
            await moment("a key wait");
            await page.keyboard.press("x");
        }
    }
    for (const nom of ["the load", "a question", "a key wait", "a clear", "the end"]) {
        verifier(vus.has(nom), `the game never reached ${nom}`);
    }
    await page.close();
}

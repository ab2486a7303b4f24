// What a screen reader and an audit find: axe-core at every moment of a game (its
// load, a question, a key wait, after a clear, the end), on one screen.
import {createRequire} from "node:module";
import {readFileSync} from "node:fs";

import {INVITATION, etat, journal, lignes, ouvrir, verifier} from "./outils.mjs";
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

// What describes the answer field now: the text of each line it names, whether each
// is a line of the log, how many elements carry a question's id, and the log's last
// line that is not blank.
function description_du_champ() {
    const j = document.getElementById("journal");
    const ids = (document.getElementById("reponse").getAttribute("aria-describedby") ?? "").split(" ").filter(Boolean);
    const decrites = ids.map((id) => document.getElementById(id));
    const lignes = [...j.querySelectorAll(".bloc > span")];
    return {textes: decrites.map((l) => l?.textContent ?? null),
            dans_le_journal: decrites.every((l) => l !== null && l.parentElement?.parentElement === j),
            marquees: document.querySelectorAll("[id^=question-]").length,
            derniere: lignes.reverse().find((l) => l.textContent.trim() !== "")?.textContent ?? ""};
}

// A whole scripted game, and at every wait the field described by lines of the log:
// at a question, ending with its last line; at a key wait, ending with the invitation,
// the line the wait wrote last; only the lines named carry an id.
export async function descriptions(navigateur, source, entree) {
    const {page} = await ouvrir(navigateur, source);
    const reponses = lignes(entree);
    const invitation = INVITATION.trim();
    let pauses = 0;
    for (let attente = await etat(page); attente !== "fin"; attente = await etat(page)) {
        const moment = attente === "touche" ? `key wait ${pauses + 1}` : `the question before answer "${reponses[0]}"`;
        const d = await page.evaluate(description_du_champ);
        verifier(d.textes.length > 0, `at ${moment} the field is described by nothing`);
        verifier(d.dans_le_journal, `at ${moment} the field is described by ${JSON.stringify(d.textes)}, not lines of the log`);
        verifier(d.marquees === d.textes.length, `at ${moment} ${d.marquees} lines carry a question's id, ${d.textes.length} describe`);
        const fin = d.textes[d.textes.length - 1];
        if (attente === "touche") {
            verifier(fin.trim() === invitation && d.derniere === fin,
                     `at ${moment} the field is described by ${JSON.stringify(d.textes)}, not ending with the invitation`);
            pauses++;
            await page.keyboard.press("x");
        } else {
            verifier(fin === d.derniere, `at ${moment} the field is described by ${JSON.stringify(d.textes)}, ` +
                     `not ending with the question's line ${JSON.stringify(d.derniere)}`);
            verifier(reponses.length > 0, "the page asks a question after the last answer");
            await page.type("#reponse", reponses.shift());
            await page.keyboard.press("Enter");
        }
    }
    verifier(pauses > 0, "the game had no key wait");
    verifier(reponses.length === 0, `the game ended with ${reponses.length} answers left`);
    await page.close();
}

// Keys and focus as a player meets them: one press ends one wait, the browser keeps
// its shortcuts, typing reaches the answer field wherever the focus was, an IME
// leaves nothing behind, and PageUp scrolls the log.
import {MOTEUR, puppeteer} from "./chromium.mjs";
import {INVITATION, derniere_ligne, derouler, etat, journal, ouvrir, texte_du_catalogue, verifier} from "./outils.mjs";

// singleheap, display mode 1, the classic game, the player first: at its first move.
const JUSQU_AU_COUP = ["1", "1", "1", "1"];
const singleheap = (nom) => texte_du_catalogue(nom, null, "singleheap");
const QUESTION_DU_COUP = singleheap("question_retrait");

const invitations = async (page) => (await journal(page)).split(INVITATION).length - 1;

// At the first move, answered: the key wait that follows; on a phone if one is given.
async function a_la_pause(navigateur, source, appareil = {viewport: {width: 800, height: 400}}) {
    const {page, vu} = await ouvrir(navigateur, source, undefined, appareil);
    await derouler(page, JUSQU_AU_COUP);
    await page.type("#reponse", "1");
    await page.keyboard.press("Enter");
    verifier(await etat(page) === "touche", "no key wait after the move");
    return {page, vu};
}

// A held key: one press, then its repeats. The press ends one wait, the repeats none.
async function repetitions(navigateur, source) {
    for (const touche of ["Enter", "x"]) {
        const {page} = await a_la_pause(navigateur, source);
        const avant = await invitations(page);
        await page.keyboard.down(touche);
        for (let i = 0; i < 8; i++) {
            await page.keyboard.down(touche);  // a key already down: puppeteer sends a repeat
        }
        await page.keyboard.up(touche);
        verifier(await etat(page) === "touche", `held ${touche}: not at a key wait`);
        const apres = await invitations(page);
        verifier(apres === avant + 1, `held ${touche}: ${apres - avant} waits ended, expected 1`);
        await page.close();
    }
    // At a question, a held Enter sends its line once: the repeats reach the wait after it.
    const {page} = await ouvrir(navigateur, source);
    await derouler(page, JUSQU_AU_COUP);
    await page.type("#reponse", "1");
    await page.keyboard.down("Enter");
    for (let i = 0; i < 8; i++) {
        await page.keyboard.down("Enter");
    }
    await page.keyboard.up("Enter");
    verifier(await etat(page) === "touche", "a held Enter went past the key wait");
    verifier((await journal(page)).split(QUESTION_DU_COUP).length === 2, "a held Enter sent more than one line");
    await page.close();
}

// Shortcuts that belong to the browser: at a key wait, not cancelled, and the wait goes on.
const RACCOURCIS = [["Control", "r"], ["F5"], ["Control", "f"], ["Alt", "ArrowLeft"], ["Control", "c"]];

async function raccourcis(navigateur, source) {
    const {page} = await a_la_pause(navigateur, source);
    // Last to see each key: what the page did to it; then the test keeps the page here.
    await page.evaluate(() => {
        window.__vus = [];
        window.addEventListener("keydown", (e) => {
            if (!["Control", "Alt"].includes(e.key) && (e.ctrlKey || e.altKey || e.key.startsWith("F"))) {
                window.__vus.push({touche: e.key, annulee: e.defaultPrevented});
                e.preventDefault();
            }
        });
    });
    const avant = await invitations(page);
    for (const touches of RACCOURCIS) {
        for (const t of touches) {
            await page.keyboard.down(t);
        }
        for (const t of [...touches].reverse()) {
            await page.keyboard.up(t);
        }
    }
    const vus = await page.evaluate(() => window.__vus);
    verifier(vus.length === RACCOURCIS.length, `the browser saw ${vus.length} of ${RACCOURCIS.length} shortcuts: ${JSON.stringify(vus)}`);
    for (const v of vus) {
        verifier(!v.annulee, `the page cancelled ${v.touche}`);
    }
    verifier(await etat(page) === "touche" && await invitations(page) === avant, "a shortcut ended the key wait");
    await page.close();
}

// Wherever the focus went (Tab, a drag-selection of the log, a blur), "1" and Enter
// are read as the answer.
const ECARTS = {
    tab: (page) => page.keyboard.press("Tab"),
    selection: async (page) => {
        const b = await page.$eval("#journal", (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top]; });
        await page.mouse.move(b[0] + 10, b[1] + 10);
        await page.mouse.down();
        await page.mouse.move(b[0] + 200, b[1] + 60, {steps: 5});
        await page.mouse.up();
        verifier(await page.evaluate(() => !document.getSelection().isCollapsed), "the drag selected nothing");
    },
    flou: (page) => page.evaluate(() => document.activeElement.blur()),
};

async function focus(navigateur, source) {
    for (const [nom, ecarter] of Object.entries(ECARTS)) {
        const {page} = await ouvrir(navigateur, source);
        await derouler(page, JUSQU_AU_COUP);
        await ecarter(page);
        verifier(await page.evaluate(() => document.activeElement.id) !== "reponse",
                 `${nom}: the field kept the focus`);
        await page.keyboard.type("1");
        await page.keyboard.press("Enter");
        verifier(await etat(page) === "touche", `${nom}: the answer was not read`);
        verifier((await journal(page)).includes(`${QUESTION_DU_COUP}1\n`), `${nom}: the answer read was not "1"`);
        await page.close();
    }
}

// An IME composition at a key wait ends it, and its text is no answer.
async function composition(navigateur, source) {
    const {page} = await a_la_pause(navigateur, source);
    const cdp = await page.createCDPSession();
    await cdp.send("Input.imeSetComposition", {text: "ka", selectionStart: 2, selectionEnd: 2});
    await cdp.send("Input.insertText", {text: "\u304b"});
    const attente = await etat(page);
    verifier(attente === "touche", `after the composition: ${attente}, expected the next key wait`);
    await page.evaluate(() => new Promise((fait) => setTimeout(fait, 50)));
    const reste = await page.$eval("#reponse", (e) => e.value);
    verifier(reste === "", `the composition left ${JSON.stringify(reste)} in the field`);
    await page.close();
}

// PageUp in the field scrolls the log back; PageDown brings it down again.
async function defilement(navigateur, source) {
    const {page} = await ouvrir(navigateur, source, undefined, {viewport: {width: 800, height: 300}});
    await derouler(page, JUSQU_AU_COUP);
    const position = () => page.$eval("#journal", (e) => e.scrollTop);
    await page.evaluate(() => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait))));
    const bas = await position();
    verifier(bas > 0, "the log does not overflow: nothing to scroll");
    await page.keyboard.press("PageUp");
    const haut = await position();
    verifier(haut < bas, `PageUp did not scroll the log (${haut} px, was ${bas})`);
    await page.keyboard.press("PageDown");
    verifier(await position() > haut, "PageDown did not scroll the log");
    verifier(await page.evaluate(() => document.activeElement.id) === "reponse", "the field lost the focus");
    await page.close();
}

const position = (page) => page.$eval("#journal", (e) => e.scrollTop);
const deux_images = (page) => page.evaluate(
    () => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait))));

// Ctrl+Home and Ctrl+End in the field move the log to its top and its end, at a
// question and at a key wait, which goes on.
async function defilement_ctrl(navigateur, source) {
    const {page} = await a_la_pause(navigateur, source, {viewport: {width: 800, height: 300}});
    await deux_images(page);
    const avant = await invitations(page);
    const bas = await position(page);
    verifier(bas > 0, "the log does not overflow: nothing to scroll");
    for (const [touche, voulu, nom] of [["Home", () => 0, "top"], ["End", () => bas, "end"]]) {
        await page.keyboard.down("Control");
        await page.keyboard.press(touche);
        await page.keyboard.up("Control");
        const p = await position(page);
        verifier(Math.abs(p - voulu()) <= 1, `Ctrl+${touche}: the log at ${p} px, not at its ${nom} (${voulu()} px)`);
    }
    verifier(await etat(page) === "touche" && await invitations(page) === avant, "Ctrl+Home or Ctrl+End ended the key wait");
    await page.close();
}

// What a phone's virtual keyboard sends for one key: keydown "Unidentified" (code
// 229), then its text inserted, or the same through a composition. Chromium's own
// protocol sends it through the browser's input; elsewhere the page gets the same
// events from a script.
async function touche_virtuelle(page, facon) {
    if (MOTEUR === "chromium") {
        const cdp = await page.createCDPSession();
        await cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key: "Unidentified", windowsVirtualKeyCode: 229});
        if (facon === "composition") {
            await cdp.send("Input.imeSetComposition", {text: "x", selectionStart: 1, selectionEnd: 1});
        }
        await cdp.send("Input.insertText", {text: "x"});
        await cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Unidentified", windowsVirtualKeyCode: 229});
        return;
    }
    await page.evaluate((composee) => {
        const champ = document.getElementById("reponse");
        const evenement = (Type, type, options) => champ.dispatchEvent(new Type(type, {bubbles: true, ...options}));
        evenement(KeyboardEvent, "keydown", {key: "Unidentified", keyCode: 229, isComposing: false});
        if (composee) {
            evenement(CompositionEvent, "compositionstart", {data: ""});
            champ.value += "x";
            evenement(InputEvent, "input", {data: "x", inputType: "insertCompositionText", isComposing: true});
            evenement(CompositionEvent, "compositionend", {data: "x"});
        } else {
            champ.value += "x";
            evenement(InputEvent, "input", {data: "x", inputType: "insertText"});
        }
        evenement(KeyboardEvent, "keyup", {key: "Unidentified", keyCode: 229});
    }, facon === "composition");
}

// A key of a phone's virtual keyboard at a key wait, by text or by composition: one
// wait ends, the field stays empty, and "1" and Enter at the question are read as "1".
async function clavier_virtuel(navigateur, source) {
    for (const facon of ["texte", "composition"]) {
        const {page} = await a_la_pause(navigateur, source);
        const avant = await invitations(page);
        await touche_virtuelle(page, facon);
        await page.evaluate(() => new Promise((fait) => setTimeout(fait, 50)));
        verifier(await etat(page) === "touche", `${facon}: not at the next key wait`);
        const fins = await invitations(page) - avant;
        verifier(fins === 1, `${facon}: ${fins} waits ended, expected 1`);
        const reste = await page.$eval("#reponse", (e) => e.value);
        verifier(reste === "", `${facon}: the key left ${JSON.stringify(reste)} in the field`);
        // The rest of the round to the next question, by keys, then an answer.
        while (await etat(page) === "touche") {
            await page.keyboard.press("x");
        }
        await page.type("#reponse", "1");
        await page.keyboard.press("Enter");
        verifier(await etat(page) === "touche", `${facon}: the answer after it was refused`);
        verifier((await journal(page)).includes(`${QUESTION_DU_COUP}1\n`), `${facon}: the answer read was not "1"`);
        await page.close();
    }
}

// At a key wait on a phone, in a log longer than the screen: a swipe, a long press
// and the wheel end no wait (the swipe and the wheel scroll the log); then one tap
// ends one wait.
async function defilement_a_la_pause(navigateur, source) {
    const {page} = await a_la_pause(navigateur, source, puppeteer.KnownDevices["Pixel 5"]);
    await deux_images(page);
    const boite = await page.$eval("#journal", (e) => {
        const r = e.getBoundingClientRect();
        return {x: r.left, y: r.top, l: r.width, h: r.height};
    });
    const milieu = {x: boite.x + boite.l / 2, y: boite.y + boite.h / 2};
    const avant = await invitations(page);
    const rien_de_fini = async (nom) => {
        await page.evaluate(() => new Promise((fait) => setTimeout(fait, 100)));
        verifier(await etat(page) === "touche" && await invitations(page) === avant, `${nom} ended the key wait`);
    };
    const bas = await position(page);
    verifier(bas > 0, "the log does not overflow: nothing to scroll");
    await page.touchscreen.touchStart(milieu.x, milieu.y);
    for (let pas = 1; pas <= 10; pas++) {
        await page.touchscreen.touchMove(milieu.x, milieu.y + 30 * pas);
    }
    await page.touchscreen.touchEnd();
    await rien_de_fini("a swipe");
    const apres_glissement = await position(page);
    verifier(apres_glissement < bas, `a swipe did not scroll the log (${apres_glissement} px, was ${bas})`);
    await page.touchscreen.touchStart(milieu.x, milieu.y);
    await page.evaluate(() => new Promise((fait) => setTimeout(fait, 800)));
    await page.touchscreen.touchEnd();
    await rien_de_fini("a long press");
    const avant_molette = await position(page);
    await page.mouse.move(milieu.x, milieu.y);
    await page.mouse.wheel({deltaY: 200});
    await rien_de_fini("the wheel");
    await page.waitForFunction((p) => document.getElementById("journal").scrollTop !== p, {timeout: 2000}, avant_molette)
        .catch(() => { throw new Error("the wheel did not scroll the log"); });
    await page.tap("#journal");
    verifier(await etat(page) === "touche", "after the tap: not at the next key wait");
    const fins = await invitations(page) - avant;
    verifier(fins === 1, `one tap ended ${fins} waits`);
    await page.close();
}

// On a desktop, whose log has a scrollbar, at a key wait: dragging the scrollbar and
// the wheel end no wait and scroll the log; then one click ends one wait.
async function barre_a_la_pause(navigateur, source) {
    const bureau = (await a_la_pause(navigateur, source, {viewport: {width: 800, height: 300}})).page;
    await deux_images(bureau);
    const b = await bureau.$eval("#journal", (e) => {
        const r = e.getBoundingClientRect();
        const barre = e.offsetWidth - e.clientWidth;
        // The thumb, at the bottom of the track (the log shows its end), above the arrow button.
        const pouce = e.clientHeight * e.clientHeight / e.scrollHeight;
        return {x: r.right - barre / 2, y: r.bottom - barre - pouce / 2, barre};
    });
    verifier(b.barre > 0, "the log has no scrollbar on a desktop");
    const avant_bureau = await invitations(bureau);
    const bas_bureau = await position(bureau);
    await bureau.mouse.move(b.x, b.y);
    await bureau.mouse.down();
    await bureau.mouse.move(b.x, b.y - 100, {steps: 5});
    await bureau.mouse.up();
    await bureau.evaluate(() => new Promise((fait) => setTimeout(fait, 100)));
    verifier(await etat(bureau) === "touche" && await invitations(bureau) === avant_bureau, "a drag of the scrollbar ended the key wait");
    verifier(await position(bureau) < bas_bureau, "the drag did not scroll the log");
    const avant_molette = await position(bureau);
    await bureau.mouse.move(b.x - 100, b.y - 50);
    await bureau.mouse.wheel({deltaY: 100});
    await bureau.evaluate(() => new Promise((fait) => setTimeout(fait, 200)));
    verifier(await etat(bureau) === "touche" && await invitations(bureau) === avant_bureau, "the wheel ended the key wait");
    verifier(await position(bureau) !== avant_molette, "the wheel did not scroll the log");
    await bureau.click("#journal");
    verifier(await etat(bureau) === "touche" && await invitations(bureau) === avant_bureau + 1, "a click did not end one wait");
    await bureau.close();
}

// Presses at a key wait that end far from where they began, or across which the log
// scrolled, each as an engine sends it: the scrollbar's thumb dragged (Firefox's and
// WebKitGTK's overlay one is a press on the log itself, whose drag sends no move;
// Chromium's, shown for this case, stands beside the log), the wheel turned while the
// button is down, and in Chromium a release far from the press with no move between
// (its own protocol sends just that). `defile`: whether the press scrolls the log.
const PRESSIONS = {
    barre: {defile: true, presser: async (page, b) => {
        await page.mouse.move(b.barre, b.pouce);
        await page.mouse.down();
        // Quick, as a flick of the thumb is: a slow press is no tap whatever it does.
        await page.mouse.move(b.barre, b.pouce - 100, {steps: 2});
        await page.mouse.up();
    }},
    molette: {defile: true, presser: async (page, b) => {
        await page.mouse.move(b.x, b.y);
        await page.mouse.down();
        const avant = await position(page);
        await page.mouse.wheel({deltaY: -200});
        await page.waitForFunction((p) => document.getElementById("journal").scrollTop !== p, {timeout: 2000}, avant)
            .catch(() => {});
        await page.mouse.up();
    }},
    lachee_loin: {defile: false, moteurs: ["chromium"], presser: async (page, b) => {
        const cdp = await page.createCDPSession();
        const bouton = {button: "left", clickCount: 1};
        await cdp.send("Input.dispatchMouseEvent", {type: "mousePressed", x: b.x, y: b.y, buttons: 1, ...bouton});
        await cdp.send("Input.dispatchMouseEvent", {type: "mouseReleased", x: b.x, y: b.y - 100, buttons: 0, ...bouton});
    }},
};

// None of those presses ends the wait; then one click on the log ends one.
async function pression_defilante(navigateur, source) {
    const {page} = await a_la_pause(navigateur, source, {viewport: {width: 800, height: 300}});
    const avant = await invitations(page);
    for (const [nom, pression] of Object.entries(PRESSIONS)) {
        if (pression.moteurs !== undefined && !pression.moteurs.includes(MOTEUR)) {
            continue;
        }
        await page.evaluate(() => { document.getElementById("journal").scrollTop = 1e6; });
        await deux_images(page);
        const b = await page.$eval("#journal", (e) => {
            const r = e.getBoundingClientRect();
            const barre = e.offsetWidth - e.clientWidth;
            // The thumb, at the bottom of the track (the log shows its end).
            const pouce = e.clientHeight * e.clientHeight / e.scrollHeight;
            return {x: r.left + r.width / 2, y: r.top + r.height / 2, barre: r.right - Math.max(barre / 2, 3),
                    pouce: r.top + e.clientHeight - Math.max(barre, 3) - pouce / 2};
        });
        const bas = await position(page);
        verifier(bas > 0, "the log does not overflow: nothing to scroll");
        await pression.presser(page, b);
        await page.evaluate(() => new Promise((fait) => setTimeout(fait, 100)));
        verifier(await etat(page) === "touche" && await invitations(page) === avant, `${nom}: the press ended the key wait`);
        const apres = await position(page);
        verifier(!pression.defile || apres < bas, `${nom}: the press did not scroll the log (${apres} px, was ${bas})`);
    }
    await page.click("#journal");
    verifier(await etat(page) === "touche" && await invitations(page) === avant + 1, "a click did not end one wait");
    await page.close();
}

// A question over two lines: the field is described by both.
async function question_sur_deux_lignes(navigateur, source) {
    const {page} = await ouvrir(navigateur, source);
    await derouler(page, ["1", "1"]);
    const description = await page.$eval("#reponse", (champ) => champ.getAttribute("aria-describedby")
        .split(" ").map((id) => document.getElementById(id).textContent).join(""));
    // The rule's question, the last line of each of its two texts.
    for (const partie of ["fin_question_derniere", "question_regle"].map((n) => derniere_ligne(singleheap(n)).trim())) {
        verifier(description.includes(partie), `the field's description ${JSON.stringify(description)} lacks ${JSON.stringify(partie)}`);
    }
    verifier(!description.includes("|"), `the field's description holds the board: ${JSON.stringify(description)}`);
    await page.close();
}

export const CLAVIER = {repetitions, raccourcis, focus, composition, defilement, defilement_ctrl,
                        clavier_virtuel, defilement_a_la_pause, barre_a_la_pause, pression_defilante,
                        question_sur_deux_lignes};

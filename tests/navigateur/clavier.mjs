// Keys and focus as a player meets them: one press ends one wait, the browser keeps
// its shortcuts, typing reaches the answer field wherever the focus was, an IME
// leaves nothing behind, and PageUp scrolls the log.
import {INVITATION, derouler, etat, journal, ouvrir, verifier} from "./outils.mjs";

// singleheap, display mode 1, the classic game, the player first: at its first move.
const JUSQU_AU_COUP = ["1", "1", "1", "1"];
const PROMPT_COUP = "[0 pour arreter la partie] ? : ";

const invitations = async (page) => (await journal(page)).split(INVITATION).length - 1;

// At the first move, answered: the key wait that follows.
async function a_la_pause(navigateur, source) {
    const {page, vu} = await ouvrir(navigateur, source, undefined, {viewport: {width: 800, height: 400}});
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
    verifier((await journal(page)).split(PROMPT_COUP).length === 2, "a held Enter sent more than one line");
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
        verifier((await journal(page)).includes(`${PROMPT_COUP}1\n`), `${nom}: the answer read was not "1"`);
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

export const CLAVIER = {repetitions, raccourcis, focus, composition, defilement};

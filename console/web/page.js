// The page's side of the browser console: it only moves bytes. It shows what the
// game writes, hands over each line typed, ends a key wait on a key or a tap, and
// empties the log for a clear; the C++ decides everything else.
"use strict";
const journal = document.getElementById("journal");
const champ = document.getElementById("reponse");
const annonce = document.getElementById("annonce");
const rejouer = document.getElementById("rejouer");
const panne = document.getElementById("panne");
const decodeur = new TextDecoder();
const encodeur = new TextEncoder();
// Keys that are no key press alone, as on a terminal.
const modificateurs = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                               "NumLock", "ScrollLock", "Fn", "FnLock", "Hyper", "Super"]);
const LIGNES_PAR_BLOC = 64;
// The log keeps a terminal's scrollback: its last LIGNES_MAX lines. A test sets a
// lower cap by the address (?lignes=200): never a higher one, nor under two blocks.
const LIGNES_MAX = 10000;
const lignes_max = (() => {
    const n = Number(new URLSearchParams(location.search).get("lignes"));
    return Number.isInteger(n) && n >= 2 * LIGNES_PAR_BLOC && n < LIGNES_MAX ? n : LIGNES_MAX;
})();

// The page's own texts, in the language that the game chose (Nim.langue): TEXTES,
// made from the pages' catalogue (po/page.pot) by page.py, one object a language.
const jeu = document.querySelector("main").dataset.jeu;
let textes = TEXTES.fr;
let attente = null;             // what the game waits for: {genre: "ligne" or "touche", suite}
let reste = new Uint8Array(0);  // what the game has not read yet of the last line sent
let commence = false;           // whether the game has shown anything: it did start
// A key of a virtual keyboard or an IME (key "Unidentified" or "Process", code 229,
// or a composition) ended a key wait: its text, still to come through `input` or
// the composition's end, is no answer, and ends no other wait.
let frappe_de_pause = false;

// The log: blocks of lines, each line a span with its line end, so that a new line
// lays out its own block only and the log's text is exactly what the game wrote.
let bloc = null;     // the block that takes the next line
let ligne = null;    // the line being written, until its line end
let lignes_du_bloc = 0;
let lignes_tenues = 0;      // the lines the log holds, in all its blocks
let apres_la_prose = true;  // the last line ended is prose: a block may end there
let lignes_recentes = [];   // the lines since the last answer, key wait or clear
let decrites = [];          // the lines that describe the field, each with its id

// The log's width less its scrollbar, at which prose wraps (page.css): set again
// only when it changes, since every line's style follows it (the log's height
// changes with a phone's keyboard, a board's sideways scrollbar).
let largeur = null;
new ResizeObserver(() => {
    if (journal.clientWidth !== largeur) {
        largeur = journal.clientWidth;
        journal.style.setProperty("--largeur", `${largeur}px`);
    }
}).observe(journal);

// A board line (the matches, the binary or arithmetic help, a separator, a heap's
// digits) is a picture and never wraps; prose, which holds a tab or words, does.
function est_plateau(texte) {
    return !texte.includes("\t") && (/[|=*]/.test(texte) || /^ *[0-9][ 0-9]*\n?$/.test(texte));
}

// A full block ends only after a line of prose: a board (its lines and the blank
// lines between them) never straddles two, so the log never begins inside one.
function nouvelle_ligne() {
    if (bloc === null || (lignes_du_bloc >= LIGNES_PAR_BLOC && apres_la_prose)) {
        bloc = document.createElement("div");
        bloc.className = "bloc";
        journal.append(bloc);
        lignes_du_bloc = 0;
    }
    ligne = document.createElement("span");
    bloc.append(ligne);
    lignes_du_bloc++;
    lignes_tenues++;
    lignes_recentes.push(ligne);
    if (lignes_tenues > lignes_max) {
        elaguer();
    }
}

// Past the cap the oldest blocks go, never the one being written: the log's size
// and the cost of a line stay flat however long the session.
function elaguer() {
    let parti = false;
    while (lignes_tenues > lignes_max && journal.firstElementChild !== bloc) {
        const ancien = journal.firstElementChild;
        lignes_tenues -= ancien.childElementCount;
        ancien.remove();
        parti = true;
    }
    if (parti) {
        lignes_recentes = lignes_recentes.filter((l) => l.isConnected);
        decrites = decrites.filter((l) => l.isConnected);
    }
}

function montrer(texte) {
    let debut = 0;
    while (debut < texte.length) {
        const saut = texte.indexOf("\n", debut);
        const fin = saut === -1 ? texte.length : saut + 1;
        if (ligne === null) {
            nouvelle_ligne();
        }
        ligne.append(texte.slice(debut, fin));
        ligne.className = est_plateau(ligne.textContent) ? "plateau" : "";
        if (saut !== -1) {
            apres_la_prose = ligne.className === "" && ligne.textContent.trim() !== "";
            ligne = null;
        }
        debut = fin;
    }
    if (texte !== "") {
        commence = true;
        suivre_la_fin();
    }
}

// The newest line comes into view at the next frame, once for all the text of that
// frame: no layout is forced while the game writes.
let suivi_prevu = false;
function suivre_la_fin() {
    if (!suivi_prevu) {
        suivi_prevu = true;
        requestAnimationFrame(() => {
            suivi_prevu = false;
            journal.scrollTop = journal.scrollHeight;
            if (pression !== null) {  // the page's own scroll is none of the press's
                pression.haut = journal.scrollTop;
                pression.gauche = journal.scrollLeft;
            }
        });
    }
}

function effacer() {
    journal.textContent = "";
    bloc = null;
    ligne = null;
    lignes_tenues = 0;
    apres_la_prose = true;
    lignes_recentes = [];
    decrire([]);
}

// The lines of the question that the field answers, or of a key wait's invitation
// with what it follows ("the machine takes 3 matches"): back from the last line (the
// invitation's always), over single blank lines, to a board, a paragraph break (two
// blank lines), or the last answer, key wait or clear.
function lignes_de_la_question(pause) {
    const question = [];
    let blanches = 0;
    const derniere = lignes_recentes.length - 1;
    if (pause && derniere >= 0) {
        question.push(lignes_recentes[derniere]);
    }
    for (let i = question.length > 0 ? derniere - 1 : derniere; i >= 0 && blanches < 2; i--) {
        const texte = lignes_recentes[i].textContent;
        if (texte.trim() === "") {
            blanches = question.length > 0 ? blanches + 1 : blanches;
        } else if (est_plateau(texte)) {
            break;
        } else {
            question.unshift(lignes_recentes[i]);
            blanches = 0;
        }
    }
    return question;
}

// The field described by `lignes`, which take ids; the lines it was described by
// before lose theirs.
function decrire(lignes) {
    for (const ancienne of decrites) {
        ancienne.removeAttribute("id");
    }
    decrites = lignes;
    lignes.forEach((l, i) => { l.id = `question-${i}`; });
    if (lignes.length > 0) {
        champ.setAttribute("aria-describedby", lignes.map((l) => l.id).join(" "));
    } else {
        champ.removeAttribute("aria-describedby");
    }
}

// The state shows on the body, for the style (and for whoever drives the page). The
// field is described by the question it answers, or at a key wait by its invitation,
// so that focusing it says all of it.
function attendre(genre) {
    document.body.dataset.attente = genre;
    decrire(lignes_de_la_question(genre === "touche"));
    return new Promise((suite) => { attente = {genre, suite}; });
}

function reprendre(valeur) {
    const a = attente;
    attente = null;
    lignes_recentes = [];
    delete document.body.dataset.attente;
    a.suite(valeur);
}

const Nim = {
    ecrire(octets) { montrer(decodeur.decode(octets, {stream: true})); },
    // At most `taille` bytes of the next line typed (or pasted), its line end included.
    async lire(taille) {
        if (reste.length === 0) {
            const ligne_tapee = ligne_collee() ?? await attendre("ligne");
            lignes_recentes = [];
            montrer(ligne_tapee + "\n");
            reste = encodeur.encode(ligne_tapee + "\n");
        }
        const octets = reste.subarray(0, taille);
        reste = reste.subarray(octets.length);
        return octets;
    },
    // A key wait drops what is left of a paste, as the console drops what was typed
    // ahead of a pause (attendre_touche calls oublier first).
    async touche() {
        collage = null;
        await attendre("touche");
        champ.value = "";
    },
    effacer,
    oublier() {
        reste = new Uint8Array(0);
        champ.value = "";
    },
    finir(statut) { terminer(statut); },
    // The candidates of the game's choice of language: the address's lang parameter
    // (?lang=en, ?lang=fr, colon-separated), then the browser's languages.
    langues() {
        const demandee = new URLSearchParams(location.search).get("lang");
        return [demandee, ...(navigator.languages ?? [navigator.language])].filter(Boolean).join(":");
    },
    // The page's own words in the game's language, French where it has none yet.
    langue(code) {
        textes = TEXTES[code] ?? TEXTES.fr;
        document.documentElement.lang = code;
        manifeste_en(code);
        const titre = textes[`titre_${jeu}`];
        document.title = titre;
        document.querySelector("h1").textContent = titre;
        journal.setAttribute("aria-label", titre);
        champ.setAttribute("aria-label", textes.reponse);
        rejouer.textContent = textes.rejouer;
    },
};

const en_attente_de = (genre) => attente !== null && attente.genre === genre;

// A paste of several lines goes as a terminal takes it (the field alone would join
// them): each line answers the next question, as if typed, and what follows the last
// line end stays in the field. What is left is the pasted text and a place in it.
const FIN_DE_LIGNE = /\r\n|\n|\r/g;
let collage = null;  // {texte, position, reste, apres}: the lines, then the field's text

function ligne_collee() {
    if (collage === null) {
        return null;
    }
    FIN_DE_LIGNE.lastIndex = collage.position;
    const fin = FIN_DE_LIGNE.exec(collage.texte);
    if (fin === null) {
        champ.value = collage.reste + collage.apres;
        champ.setSelectionRange(collage.reste.length, collage.reste.length);
        collage = null;
        return null;
    }
    const suivante = collage.texte.slice(collage.position, fin.index);
    collage.position = fin.index + fin[0].length;
    return suivante;
}

champ.addEventListener("paste", (e) => {
    const texte = e.clipboardData?.getData("text/plain") ?? "";
    if (!en_attente_de("ligne") || !/[\r\n]/.test(texte)) {
        return;
    }
    e.preventDefault();
    // The paste takes the selection's place, as typing would.
    const tout = champ.value.slice(0, champ.selectionStart ?? champ.value.length) + texte;
    const apres = champ.value.slice(champ.selectionEnd ?? champ.value.length);
    const lignes_finies = Math.max(tout.lastIndexOf("\n"), tout.lastIndexOf("\r")) + 1;
    collage = {texte: tout.slice(0, lignes_finies), position: 0, reste: tout.slice(lignes_finies), apres};
    champ.value = "";
    reprendre(ligne_collee());
});

// Keys that belong to the browser: with Ctrl, Alt or Meta (AltGr types a character),
// and the function keys.
function touche_du_navigateur(e) {
    const altgr = e.getModifierState?.("AltGraph") ?? false;
    return ((e.ctrlKey || e.altKey) && !altgr) || e.metaKey || /^F([1-9]|1[0-2])$/.test(e.key);
}

// PageUp and PageDown, Ctrl+Home and Ctrl+End scroll the log from anywhere; true
// when the key was one of them.
function defiler(e) {
    const pas = journal.clientHeight * 0.9;
    const mouvements = {
        PageUp: () => journal.scrollBy(0, -pas),
        PageDown: () => journal.scrollBy(0, pas),
        Home: () => { journal.scrollTop = 0; },
        End: () => { journal.scrollTop = journal.scrollHeight; },
    };
    const ctrl_voulu = e.key === "Home" || e.key === "End";
    if (!(e.key in mouvements) || e.ctrlKey !== ctrl_voulu || e.altKey || e.metaKey ||
        (e.target !== champ && e.target !== journal && e.target !== document.body)) {
        return false;
    }
    e.preventDefault();
    mouvements[e.key]();
    return true;
}

// One press, one wait: a repeat never ends a key wait nor sends a line. At a key
// wait, the key goes no further: it types nothing. Elsewhere a printable key or
// Enter brings the focus back to the field, whatever had it, and is not lost.
document.addEventListener("keydown", (e) => {
    if (defiler(e) || touche_du_navigateur(e) || modificateurs.has(e.key)) {
        return;
    }
    const virtuelle = e.isComposing || e.key === "Process" || e.key === "Unidentified" || e.keyCode === 229;
    if (!en_attente_de("touche")) {
        frappe_de_pause = frappe_de_pause && e.isComposing;  // the composition of the key that ended the wait
    }
    if (e.repeat) {
        if (en_attente_de("touche") || e.key === "Enter") {
            e.preventDefault();
        }
        return;
    }
    if (en_attente_de("touche")) {
        e.preventDefault();
        e.stopPropagation();
        frappe_de_pause = virtuelle;
        reprendre();
        return;
    }
    if (e.key === "Enter" && !e.isComposing && en_attente_de("ligne")) {
        e.preventDefault();
        const ligne_tapee = champ.value;
        champ.value = "";
        reprendre(ligne_tapee);
    }
    if (e.target !== champ && !champ.disabled && !champ.hidden && (e.key.length === 1 || e.key === "Enter")) {
        champ.focus();
    }
}, true);
// A composition (an IME, a phone's keyboard) ends a key wait as a key does, once
// for the key that began it; its text is no answer.
champ.addEventListener("compositionstart", () => {
    if (en_attente_de("touche") && !frappe_de_pause) {
        frappe_de_pause = true;
        reprendre();
    }
});
champ.addEventListener("compositionend", () => {
    if (frappe_de_pause) {
        frappe_de_pause = false;
        setTimeout(() => { champ.value = ""; });  // after the composition's text lands
    }
});
champ.addEventListener("input", (e) => {
    if (en_attente_de("touche")) {
        champ.value = "";  // nothing typed at a key wait joins the next answer
    } else if (frappe_de_pause && !e.isComposing) {
        frappe_de_pause = false;
        champ.value = "";
    }
});

// A tap or a click ends a key wait: a short press and release that does not move.
// A swipe or a drag scrolls or selects (a touch that pans is cancelled), a long
// press selects, a press on the log's scrollbar moves it: none of them ends the wait.
// The release judges, whatever came between: near the press, the log not scrolled
// (WebKitGTK's overlay scrollbar is the log itself to a press, its drag no move).
const TAPE_MS = 500;
const TAPE_PX = 10;
let pression = null;  // the press that may be a tap: {id, x, y, t, haut, gauche}
document.addEventListener("pointerdown", (e) => {
    const sur_la_barre = e.target === journal && (e.offsetX > journal.clientWidth || e.offsetY > journal.clientHeight);
    pression = en_attente_de("touche") && e.isPrimary && !sur_la_barre
        ? {id: e.pointerId, x: e.clientX, y: e.clientY, t: e.timeStamp,
           haut: journal.scrollTop, gauche: journal.scrollLeft}
        : null;
}, true);
document.addEventListener("pointermove", (e) => {
    if (pression?.id === e.pointerId && Math.hypot(e.clientX - pression.x, e.clientY - pression.y) > TAPE_PX) {
        pression = null;
    }
}, true);
for (const fin_de_pression of ["pointercancel", "dragstart"]) {
    document.addEventListener(fin_de_pression, () => { pression = null; }, true);
}
document.addEventListener("pointerup", (e) => {
    const p = pression;
    pression = null;
    if (p?.id === e.pointerId && e.timeStamp - p.t < TAPE_MS && en_attente_de("touche") &&
        Math.hypot(e.clientX - p.x, e.clientY - p.y) <= TAPE_PX &&
        journal.scrollTop === p.haut && journal.scrollLeft === p.gauche) {
        e.preventDefault();
        reprendre();
    }
}, true);
// A click or tap anywhere gives the answer field back its focus, unless it selects text.
document.addEventListener("click", (e) => {
    if (e.target !== rejouer && document.getSelection().isCollapsed && !champ.disabled) {
        champ.focus();
    }
});
rejouer.addEventListener("click", () => location.reload());
// A phone's keyboard opening shrinks the page: the newest line stays in view.
window.addEventListener("resize", suivre_la_fin);

// The game has ended: the page says so outside the log, in a live region there
// from the start, with its exit status on the body, and offers a new game; the
// last lines stay in view.
function terminer(statut) {
    attente = null;
    collage = null;
    delete document.body.dataset.attente;
    document.body.dataset.statut = String(statut);
    champ.disabled = true;
    annonce.textContent = textes.fin;
    rejouer.hidden = false;
    rejouer.focus({preventScroll: true});
    suivre_la_fin();
}

// The game could not start (a host's policy, a browser without WebAssembly): the
// page says why, outside the log, and offers nothing to type.
function pas_de_demarrage(raison) {
    document.body.dataset.statut = "erreur";
    champ.hidden = true;
    champ.disabled = true;
    panne.textContent = textes.panne + raison;
    panne.className = "certaine";
    panne.hidden = false;
}

// An error before the game showed anything (its WebAssembly refused as it compiles)
// is a start that failed.
window.addEventListener("error", (e) => {
    if (!commence && document.body.dataset.statut === undefined) {
        pas_de_demarrage(/WebAssembly/.test(e.message) ? textes.wasm : `${e.message}.`);
    }
});

var Module = {
    arguments: [],
    onAbort: () => (commence ? terminer("erreur") : pas_de_demarrage(textes.wasm)),
};
// The game's WebAssembly (nim_wasm, put there by page.py), decoded by the browser
// itself where it can: much faster than the loader's decoder.
if (typeof nim_wasm === "string" && typeof Uint8Array.fromBase64 === "function") {
    Module.wasmBinary = Uint8Array.fromBase64(nim_wasm);
}

// The script runs: the notice that it did not goes, and the field (autofocus) stays.
panne.hidden = true;
if (typeof WebAssembly !== "object") {
    pas_de_demarrage(textes.wasm);
}

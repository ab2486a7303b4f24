// The page's side of the browser console: it only moves bytes. It shows what the
// game writes, hands over each line typed, ends a key wait on a key or a tap, and
// empties the log for a clear; the C++ decides everything else.
"use strict";
const journal = document.getElementById("journal");
const champ = document.getElementById("reponse");
const fin = document.getElementById("fin");
const decodeur = new TextDecoder();
const encodeur = new TextEncoder();
// Keys that are no key press alone, as on a terminal.
const modificateurs = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                               "NumLock", "ScrollLock", "Fn", "FnLock", "Hyper", "Super"]);
let attente = null;             // what the game waits for: {genre: "ligne" or "touche", suite}
let reste = new Uint8Array(0);  // what the game has not read yet of the last line sent

function montrer(texte) {
    if (texte !== "") {
        journal.append(texte);
        journal.scrollTop = journal.scrollHeight;
    }
}

// The state shows on the body, for the style (and for whoever drives the page).
function attendre(genre) {
    document.body.dataset.attente = genre;
    return new Promise((suite) => { attente = {genre, suite}; });
}

function reprendre(valeur) {
    const a = attente;
    attente = null;
    delete document.body.dataset.attente;
    a.suite(valeur);
}

const Nim = {
    ecrire(octets) { montrer(decodeur.decode(octets, {stream: true})); },
    // At most `taille` bytes of the next line typed, its line end included.
    async lire(taille) {
        if (reste.length === 0) {
            const ligne = await attendre("ligne");
            montrer(ligne + "\n");
            reste = encodeur.encode(ligne + "\n");
        }
        const octets = reste.subarray(0, taille);
        reste = reste.subarray(octets.length);
        return octets;
    },
    async touche() {
        await attendre("touche");
        champ.value = "";
    },
    effacer() { journal.textContent = ""; },
    oublier() {
        reste = new Uint8Array(0);
        champ.value = "";
    },
    finir(statut) { terminer(statut); },
};

// At a key wait, the first key or tap ends it and goes no further: it types nothing.
function touche_de_pause(e) {
    if (attente !== null && attente.genre === "touche") {
        e.preventDefault();
        e.stopPropagation();
        reprendre();
    }
}

document.addEventListener("keydown", (e) => {
    if (!modificateurs.has(e.key)) {
        touche_de_pause(e);
    }
}, true);
document.addEventListener("pointerdown", touche_de_pause, true);
champ.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && !e.isComposing) {
        e.preventDefault();
        if (attente !== null && attente.genre === "ligne") {
            const ligne = champ.value;
            champ.value = "";
            reprendre(ligne);
        }
    }
});
// A click or tap anywhere gives the answer field back its focus, unless it selects text.
document.addEventListener("click", (e) => {
    if (e.target !== document.getElementById("rejouer") && document.getSelection().isCollapsed) {
        champ.focus();
    }
});
document.getElementById("rejouer").addEventListener("click", () => location.reload());
// A phone's keyboard opening shrinks the page: the newest line stays in view.
window.addEventListener("resize", () => { journal.scrollTop = journal.scrollHeight; });

// The game has ended: the page says so outside the log, with its exit status on
// the body, and offers a new game.
function terminer(statut) {
    attente = null;
    delete document.body.dataset.attente;
    document.body.dataset.statut = String(statut);
    champ.disabled = true;
    fin.hidden = false;
    document.getElementById("rejouer").focus();
}

var Module = {
    arguments: [],
    onAbort: () => terminer("erreur"),
};
champ.focus();

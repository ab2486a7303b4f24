// The index in one language, chosen by the games' own rule (console/langue.cpp): the
// candidates are the address's lang parameter, colon-separated, then the browser's
// languages; a candidate's language part is what precedes the first of "_-.@", and
// the first candidate whose part is, in any case, that of one of the pages' codes
// (CODES_DES_LANGUES: French, then LINGUAS' order) names that code; none, French.
// Without a script every language shows, and nothing is said of offline play.
"use strict";
{
    // ASCII letters only, as the games compare them.
    const minuscules = (texte) => texte.replace(/[A-Z]/g, (c) => c.toLowerCase());
    const partie_langue = (code) => minuscules(code.split(/[_\-.@]/)[0]);
    function langue_de(candidat) {
        const partie = partie_langue(candidat);
        return partie === "" ? undefined : CODES_DES_LANGUES.find((code) => partie_langue(code) === partie);
    }
    // The same list as the games read (page.js's Nim.langues), cut where they cut it.
    const demandee = new URLSearchParams(location.search).get("lang");
    const candidats = [demandee, ...(navigator.languages ?? [navigator.language])].filter(Boolean).join(":");
    const code = candidats.split(":").map(langue_de).find((l) => l !== undefined) ?? "fr";
    for (const section of document.querySelectorAll("main > section")) {
        section.hidden = section.lang !== code;
    }
    document.documentElement.lang = code;
    document.title = TEXTES[code].titre_index;
    manifeste_en(code);
    // What the site does offline, once the worker says (site.js).
    hors_ligne.then((etat) => {
        if (etat !== null) {
            const avis = document.getElementById("hors-ligne");
            avis.textContent = TEXTES[code][`index_${etat}`];
            avis.hidden = false;
        }
    });
}

// The index in one language, chosen as the games choose theirs: the address's lang
// parameter, then the browser's languages, the first whose language part is one of
// the pages' (TEXTES, from the catalogue), else French. Without a script every
// language shows.
"use strict";
{
    const demandee = new URLSearchParams(location.search).get("lang") ?? "";
    const candidats = [...demandee.split(":"), ...(navigator.languages ?? [navigator.language])];
    const code = candidats.map((c) => c.split(/[-_.@]/)[0].toLowerCase()).find((c) => c in TEXTES) ?? "fr";
    for (const section of document.querySelectorAll("main > section")) {
        section.hidden = section.lang !== code;
    }
    document.documentElement.lang = code;
    document.title = TEXTES[code].titre_index;
    manifeste_en(code);
}

#!/usr/bin/env python3
"""Makes one self-contained page: the page's shell (console/web/page.html) around the body
BODY, its style, script and tab's icon inlined, and a Content-Security-Policy that
allows only those, by their hashes, and the hosted site's manifest and service worker.

usage: page.py BODY STYLE OUTPUT PAGE LINGUAS POT [SCRIPT...] [--jeux GAME...]

PAGE is a game or index, whose links go to the GAMEs (the first one's icon is
its own). The pages' words come from the catalogue POT (French) and the PO file
of each language of LINGUAS beside it: for the scripts as TEXTES, one object a
language, for the script to choose, and their codes in order as
CODES_DES_LANGUES; and, where no script runs, in every language, each marked with
its lang. The scripts are joined in order into the page's one script. TEXTES, as
JSON, and a game's WebAssembly, inlined in its loader's script as base64, ride in
blocks of data ahead of it.
"""
import base64
import hashlib
import html
import json
import os
import sys

from outils import RACINE, catalogue, linguas

# What runs in the page lives with its terminal, in console/web; this builder and
# the rest of the site's packaging here.
CONSOLE = os.path.join(RACINE, "console")


# The icons: each game's own, and the classic game's drawing for the index, as the
# site's (paquet/icones).
ICONES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icones")


def icone(nom_page, jeux):
    """The page's icon for its tab, inlined: in the head, where every browser looks
    for it (Firefox asks the host for /favicon.ico when the head names none), and
    from disk as hosted."""
    jeu = jeux[0] if nom_page == "index" else nom_page
    with open(os.path.join(ICONES, f"{jeu}-48.png"), "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


WASM = "data:application/octet-stream;base64,"
# Where emscripten's loader holds its module, inlined as base64.
MODULE = 'wasmBinaryFile="' + WASM


def wasm_a_part(js):
    """The script less the module's base64, and that base64: its loader then reads
    it from the constant nim_wasm, so that the page can have the browser decode it
    (page.js), and decodes it itself where the browser cannot."""
    debut = js.find(MODULE)
    if debut < 0:
        return js, None
    debut += len(MODULE)
    fin = js.index('"', debut)
    return js[:debut] + '"+nim_wasm' + js[fin + 1:], js[debut:fin]


def donnees(ident, type_, texte):
    """A block of data: HTML text that no browser runs, parses as JavaScript or hashes
    for the policy, and that the script reads as the constant `ident`."""
    return (f'<script type="{type_}" id="{ident}">{texte}</script>\n',
            f'const {ident} = document.getElementById("{ident}").textContent;\n')


def empreinte(texte):
    return "'sha256-" + base64.b64encode(hashlib.sha256(texte.encode()).digest()).decode() + "'"


# The kinds of fetch that fall back to default-src, but the manifest's, which the
# page allows none of (script-src and style-src have their hashes, img-src the
# page's icon and the site's, worker-src the site's own).
SANS_RIEN = ("connect-src", "font-src", "media-src", "object-src", "child-src", "frame-src")


# Without JavaScript, the notice that the script did not run gives way to <noscript>'s.
STYLE_SANS_SCRIPT = "#panne, #reponse { display: none; }"


def textes(liste, pot):
    """{code: {name: text}} for each language in the programs' order (their table of
    languages: French, then the list's)."""
    tous = {}
    for _, code in catalogue.table_des_langues(liste):
        formes = catalogue.textes_du_modele(pot, None if code == linguas.FRANCAIS else code)
        tous[code] = {nom: f[0] for nom, f in formes.items()}  # the page's words have no count
    return tous


def en_chaque_langue(tous, nom, element):
    """The text in each language, each in an element marked with its lang."""
    return " ".join(f'<{element} lang="{code}">{html.escape(t[nom], quote=False)}</{element}>'
                   for code, t in tous.items())


def sections(tous, jeux):
    """The index's body: a section a language, its games' links in that language."""
    parties = []
    for code, t in tous.items():
        lignes = []
        for jeu in jeux:
            lien = f'<a href="{jeu}.html?lang={code}">{jeu}</a>'
            lignes.append("<li>" + html.escape(t["index_" + jeu], quote=False).replace("{0}", lien) + "</li>")
        parties.append("\n".join([f'<section lang="{code}">', f"<h1>{html.escape(t['titre_index'], quote=False)}</h1>",
                                   f"<p>{html.escape(t['index_intro'], quote=False)}</p>", "<ul>", *lignes, "</ul>",
                                   "</section>"]))
    return "\n".join(parties)


def main():
    corps, style, sortie, nom_page, liste, pot = sys.argv[1:7]
    reste = sys.argv[7:]
    fin = reste.index("--jeux") if "--jeux" in reste else len(reste)
    chemins, jeux = reste[:fin], reste[fin + 1:]
    tous = textes(liste, pot)
    francais = tous["fr"]
    titre = francais[f"titre_{nom_page}"]
    # Search engines read the description before any script: it says it in every language.
    description = " / ".join(t[f"description_{nom_page}"] for t in tous.values())
    with open(os.path.join(CONSOLE, "web", "page.html"),
              encoding="utf-8") as f:
        page = f.read()
    with open(corps, encoding="utf-8") as f:
        page = page.replace("@CORPS@", f.read())
    with open(style, encoding="utf-8") as f:
        css = f.read()
    # The codes of the programs' table of languages, in its order, French first,
    # which the index's choice of a language goes through as theirs does (index.js).
    codes = [code for _, code in catalogue.table_des_langues(liste)]
    scripts = [f"const CODES_DES_LANGUES = {json.dumps(codes)};"]
    for chemin in chemins:
        with open(chemin, encoding="utf-8") as f:
            scripts.append(f.read())
    js, wasm = wasm_a_part("\n".join(scripts))
    # The words and the module ride beside the script, as data: the script, ASCII
    # alone, is the least that the browser parses and hashes before the game starts.
    # In the JSON, "<" escaped, so that nothing in it closes or changes the block.
    mots = json.dumps(tous, ensure_ascii=False, sort_keys=True).replace("<", "\\u003c")
    blocs = [donnees("nim_textes", "application/json", mots)]
    if wasm is not None:
        blocs.append(donnees("nim_wasm", "application/octet-stream", wasm))
    js = "".join(b[1] for b in blocs) + "const TEXTES = JSON.parse(nim_textes);\n" + js
    # A script ends at the first "</script" of the page, whatever its JavaScript says.
    js = js.replace("</script", "<\\/script")
    styles = [css] + ([STYLE_SANS_SCRIPT] if "@STYLE_SANS_SCRIPT@" in page else [])
    # WebKit knows no manifest-src and says so on the console of every page: the
    # manifest falls back to default-src, the site's own, and every other kind of
    # fetch is named, to none but the page's script, style and icon, the site's icons
    # and its worker (hosted: the manifest, its icons, the worker that caches the pages).
    regles = ["default-src 'self'", "style-src " + " ".join(empreinte(s) for s in styles),
              "img-src 'self' data:", "worker-src 'self'", *(f"{r} 'none'" for r in SANS_RIEN),
              "base-uri 'none'", "form-action 'none'"]
    if js:
        # The WebAssembly, inlined in the page, is compiled from it: nothing is fetched.
        regles[1:1] = [f"script-src {empreinte(js)}" + (" 'wasm-unsafe-eval'" if WASM in js else "")]
    page = (page.replace("@SECTIONS@", sections(tous, jeux)).replace("@JEU@", nom_page)
            .replace("@PANNE@", en_chaque_langue(tous, "panne_script", "span"))
            .replace("@SANS_SCRIPT@", en_chaque_langue(tous, "sans_script", "p"))
            .replace("@SANS_SCRIPT_INDEX@", en_chaque_langue(tous, "index_sans_script", "p"))
            .replace("@REPONSE@", html.escape(francais["reponse"])).replace("@REJOUER@", html.escape(francais["rejouer"]))
            .replace("@CSP@", "; ".join(regles)).replace("@TITRE@", html.escape(titre))
            .replace("@DESCRIPTION@", html.escape(description)).replace("@STYLE_SANS_SCRIPT@", STYLE_SANS_SCRIPT)
            .replace("@ICONE@", icone(nom_page, jeux)).replace("@STYLE@", css)
            .replace("<script>@SCRIPT@", "".join(b[0] for b in blocs) + "<script>" + js))
    with open(sortie, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    sys.exit(main())

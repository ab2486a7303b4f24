#!/usr/bin/env python3
"""A language added as a translator adds one, its seven PO files and its line in
LINGUAS and nothing else, in a copy of the tree: the pseudo-language of
pseudo_langue.py, in Cyrillic with three plural forms. Everything is built for
it, from nothing, and checked. Each case is a test of its own:

usage: nouvelle_langue.py --liste               the games' cases, one CASE/LOCALE a line
       nouvelle_langue.py construire SOURCE COPY
       nouvelle_langue.py jouer COPY CASE/LOCALE
       nouvelle_langue.py pages COPY
       nouvelle_langue.py sans-po SOURCE
       nouvelle_langue.py paquet SOURCE
       nouvelle_langue.py windows SOURCE

- construire: the copy with the language in COPY, and its native build (the games,
  the manual pages) in COPY/build/natif.
- jouer: an English fixture played in the language by the copy's game, through a
  pipe: the transcript is the English one in the pseudo-language, each text with
  a count in the form Russian's rule gives its number; in a UTF-8 locale as it is,
  in a KOI8-R one (a single-byte set of its script) converted; in Latin-1 and
  with no locale at all, which lack its letters, the language is not chosen and
  the game is the French fixture of the same script, byte for byte.
- pages: the pages of the copy (emscripten): each holds the language's texts, the
  game's among them, the index a section in it, the site a manifest of it.
- sans-po: a language of LINGUAS that lacks PO files stops CMake's configure at
  once, every missing file named with the command that makes it.
- paquet: the copy's Debian package, checked by the copy's own tests/paquet.sh.
- windows: the copy's Windows release: the title in a Wine console and in a file,
  then the zip and the installer checked by the copy's tests/e2e/windows_paquet.py.

A case whose tools are missing (emcc; Wine's and the package's are their
scripts' to have) ends with status 77, a skip, but fails under CI (CI set).
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from tests.e2e.fixtures import (FIXTURES, bilan, ecart, en_langue, environnement_en_locale, langue_du_cas, locale_entiere,
                      par_tube)
from tests.e2e.liste_fixtures import hors_hasard
from outils import catalogue, modele as modele_de
from tests.e2e import pseudo_langue
from tests.e2e.pseudo_langue import CODE, forme, lettres

# The locales a game plays in: their variables and how the transcript's text is
# written in their character set; None for a set that lacks the language's letters,
# where the language is not chosen and the game plays French.
LOCALES = {
    "utf-8": (en_langue(CODE), "utf-8"),
    "koi8-r": (locale_entiere(LANG=f"{CODE}_XX.KOI8-R"), "koi8_r"),
    "latin-1": (locale_entiere(LANG=f"{CODE}_XX.ISO-8859-1"), None),
    "sans-locale": (locale_entiere(LANGUAGE=CODE), None),
}
NATIF = os.path.join("build", "natif")


def cas_des_jeux():
    return [f"{cas}/{nom}" for cas in hors_hasard() if langue_du_cas(cas) == "en" for nom in LOCALES]


def executer(commande, **options):
    """Runs a command; None, or what it said if it failed."""
    fini = subprocess.run(commande, capture_output=True, text=True, **options)
    if fini.returncode == 0:
        return None
    return f"{' '.join(commande)}: status {fini.returncode}\n{fini.stdout[-3000:]}{fini.stderr[-3000:]}"


def sans_outil(outil):
    """A skip where the tool is missing, a failure under CI."""
    if os.environ.get("CI"):
        print(f"FAILED: no {outil} on this machine")
        return bilan(["a tool is missing"], 1)
    print(f"skipped: no {outil}")
    return 77


def construire(source, copie):
    pseudo_langue.ajouter(pseudo_langue.copier(source, copie))
    construction = os.path.join(copie, NATIF)
    echec = (executer(["cmake", "-S", copie, "-B", construction, "-DCMAKE_BUILD_TYPE=Release"])
             or executer(["cmake", "--build", construction]))
    return bilan([echec] if echec else [], 1)


# --- The games -------------------------------------------------------------------

def pluriels(copie, jeu):
    """The texts with a count that a game writes: their English forms and the language's."""
    resultat = []
    for pot in (modele_de("console"), modele_de(jeu)):
        dossier = os.path.join(copie, os.path.dirname(pot))
        langue = {e.get("msgctxt"): e["msgstr"] for e in catalogue.lire(os.path.join(dossier, f"{CODE}.po"))}
        resultat += [(e["msgstr"], langue[e["msgctxt"]]) for e in catalogue.lire(os.path.join(dossier, "en.po"))
                     if "msgid_plural" in e]
    return resultat


def en_pseudo_langue(transcript, textes):
    """The English transcript as the language writes it, and the forms it takes."""
    trouves = []
    for anglais, formes in textes:
        for un in anglais:
            motif = re.escape(un).replace(r"\{0\}", r"(?P<n>[0-9]+)")
            motif = re.sub(r"\\\{([1-9])\\\}", r"(?P<p\1>[0-9]+)", motif)
            trouves += [(m.start(), -len(m.group(0)), m, formes) for m in re.finditer(motif, transcript)]
    sortie, position, prises = [], 0, []
    for debut, _, m, formes in sorted(trouves, key=lambda t: t[:2]):
        if debut < position:
            continue  # within a longer text already taken
        n = int(m.group("n"))
        texte = formes[forme(n)].replace("{0}", m.group("n"))
        for nom, valeur in m.groupdict().items():
            if nom.startswith("p"):
                texte = texte.replace("{" + nom[1:] + "}", valeur)
        sortie += [lettres(transcript[position:debut]), texte]
        prises.append(forme(n))
        position = m.end()
    return "".join(sortie + [lettres(transcript[position:])]), prises


def jouer(copie, cas, nom):
    variables, jeu_de_caracteres = LOCALES[nom]
    jeu = cas.split("/")[0]
    with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
        script = f.read()
    anglais = par_tube(os.path.join(FIXTURES, cas + ".sortie")).decode("utf-8")
    texte, formes = en_pseudo_langue(anglais, pluriels(copie, jeu))
    echecs = []
    if jeu_de_caracteres is None:
        # The French fixture of the same script: the game the rule falls back on.
        francais = cas.rsplit("_", 1)[0]
        with open(os.path.join(FIXTURES, francais + ".entree"), "rb") as f:
            if f.read() != script:
                echecs.append(f"{francais}: not the script of {cas}")
        attendu = par_tube(os.path.join(FIXTURES, francais + ".sortie"))
    else:
        attendu = texte.encode(jeu_de_caracteres)
    fini = subprocess.run([os.path.join(copie, NATIF, jeu, jeu)], input=script, stdout=subprocess.PIPE,
                          timeout=60, env=environnement_en_locale(variables))
    if fini.returncode != 1 or fini.stdout != attendu:
        echecs.append(f"{cas} in {CODE}, {nom}: status {fini.returncode}, {ecart(fini.stdout, attendu)}")
    if re.search(r"[A-Za-z]", texte):
        echecs.append(f"{cas}: Latin letters left in the transcript in {CODE}")
    print(f"the plural forms taken, by index: {sorted(set(formes))}")
    return bilan(echecs, 1)


# --- The pages --------------------------------------------------------------------

def pages(copie):
    if shutil.which("emcc") is None:
        return sans_outil("emcc")
    echec = executer(["cmake", "--workflow", "--preset", "web"], cwd=copie)
    if echec:
        return bilan([echec], 1)
    web = os.path.join(copie, "build", "web")
    mots = {nom: formes[0] for nom, formes in catalogue.textes("page", CODE, copie).items()}
    echecs, total = [], 0

    def verifier(condition, quoi):
        nonlocal total
        total += 1
        if not condition:
            echecs.append(quoi)

    with open(os.path.join(web, "jeux.txt"), encoding="utf-8") as f:
        jeux = f.read().split()  # the games, as the build lists them
    for jeu in jeux:
        with open(os.path.join(web, f"{jeu}.html"), encoding="utf-8") as f:
            page = f.read()
        textes = re.search(r'<script type="application/json" id="nim_textes">(.*?)</script>', page)
        verifier(textes is not None and json.loads(textes.group(1)).get(CODE) == mots,
                 f"{jeu}.html: the page's words in {CODE} are not its catalogue's")
        verifier(mots[f"description_{jeu}"] in page.split("</head>")[0],
                 f"{jeu}.html: no description in {CODE} for search engines")
        # The game's own texts, in its WebAssembly inlined in the page.
        module = re.search(r'<script type="application/octet-stream" id="nim_wasm">([A-Za-z0-9+/=]*)</script>', page)
        titre = pseudo_langue.texte(copie, modele_de(jeu), "intro_titre")[0].strip().encode()
        verifier(module is not None and titre in base64.b64decode(module.group(1)),
                 f"{jeu}.html: the game's title in {CODE} is not in its WebAssembly")
    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        index = f.read()
    section = re.search(rf'<section lang="{CODE}">(.*?)</section>', index, re.S)
    verifier(section is not None and f"<h1>{mots['titre_index']}</h1>" in section.group(1)
             and all(f'href="{jeu}.html?lang={CODE}"' in section.group(1) for jeu in jeux),
             f"index.html: no section in {CODE} with its title and links")
    chemin = os.path.join(web, f"manifest-{CODE}.webmanifest")
    with open(chemin, encoding="utf-8") as f:
        manifeste = json.load(f)
    verifier(manifeste["name"] == mots["titre_index"] and manifeste["lang"] == CODE
             and manifeste["start_url"] == f"index.html?lang={CODE}", f"{chemin}: not the manifest of {CODE}")
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        verifier(f'"manifest-{CODE}.webmanifest"' in f.read(), f"sw.js does not cache the manifest of {CODE}")
    return bilan(echecs, total)


# --- A language without its PO files ----------------------------------------------------

def sans_po(source):
    """zz has the games' PO files only (the shared catalogue's and each game's), as a
    translator's first step makes them; yy none: the configure names every other
    missing file of zz and every one of yy."""
    manquants = []
    with tempfile.TemporaryDirectory() as d:
        copie = pseudo_langue.copier(source, os.path.join(d, "source"))
        jeux = pseudo_langue.des_jeux(copie)
        for pot in pseudo_langue.catalogues(copie):
            dossier = os.path.dirname(pot)
            if pot in jeux:
                shutil.copy(os.path.join(copie, dossier, "en.po"), os.path.join(copie, dossier, "zz.po"))
            else:
                manquants.append(f"{dossier}/zz.po")
            manquants.append(f"{dossier}/yy.po")
        with open(os.path.join(copie, "LINGUAS"), "a", encoding="utf-8") as f:
            f.write("zz\nyy  # a comment\n")
        construction = os.path.join(d, "construction")
        fini = subprocess.run(["cmake", "-S", copie, "-B", construction], capture_output=True, text=True)
        dit = fini.stdout + fini.stderr
        echecs = []
        if fini.returncode == 0:
            echecs.append("the configure went through")
        for po in manquants:
            if not re.search(rf"^ *{re.escape(po)}: msginit .* -o {re.escape(po)}$", dit, re.M):
                echecs.append(f"{po}: not named with the msginit that makes it")
        for present in ("console/po/zz.po", "paquet/po/en.po", "paquet/windows/po/de.po"):
            if present in dit:
                echecs.append(f"{present}, which is there, named missing")
        if dit.count("CMake Error") != 1:
            echecs.append(f"not one error but {dit.count('CMake Error')}")
        if os.path.exists(os.path.join(construction, "Makefile")):
            echecs.append("a build was written all the same")
        if echecs:
            echecs = ["\n  ".join(echecs + [f"what CMake said:\n{dit[-3000:]}"])]
    return bilan(echecs, 1)


# --- The package and the Windows release, each in a copy of its own ----------------

def paquet(source):
    with tempfile.TemporaryDirectory() as d:
        copie = os.path.join(d, "source")
        pseudo_langue.ajouter(pseudo_langue.copier(source, copie))
        # The copy's own checks, every language of its LINGUAS, this one among them.
        fini = subprocess.run(["bash", os.path.join(copie, "tests", "paquet.sh"), "--copie"])
    return bilan([] if fini.returncode == 0 else [f"tests/paquet.sh in the copy: status {fini.returncode}"], 1)


def windows(source):
    with tempfile.TemporaryDirectory() as d:
        copie = os.path.join(d, "source")
        pseudo_langue.ajouter(pseudo_langue.copier(source, copie))
        echec = executer(["cmake", "--workflow", "--preset", "windows-paquet"], cwd=copie)
        if echec:
            return bilan([echec], 1)
        construction = os.path.join(copie, "build", "windows")
        with open(os.path.join(construction, "jeux.txt"), encoding="utf-8") as f:
            jeu = f.read().split()[0]  # the first game of the build's list
        echecs = titre_sous_wine(copie, jeu, os.path.join(construction, jeu, f"{jeu}.exe"))
        cache = open(os.path.join(construction, "CMakeCache.txt"), encoding="utf-8").read()
        version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)
        projet = re.search(r"^CMAKE_PROJECT_NAME:STATIC=(.*)$", cache, re.M).group(1)
        fini = subprocess.run([sys.executable, os.path.join(copie, "tests", "e2e", "windows_paquet.py"),
                               construction, version, projet], env=dict(os.environ, PYTHONPATH=copie))
        if fini.returncode != 0:
            echecs.append(f"tests/e2e/windows_paquet.py in the copy: status {fini.returncode}")
    return bilan(echecs, 3)


def titre_sous_wine(copie, jeu, exe):
    """In a console (a pseudo-terminal, whose screen Wine draws from the console's
    own characters) the title shows its letters, never as the bytes of a code page;
    redirected to a file, the output is UTF-8."""
    from tests.e2e.wine import Console
    titre = pseudo_langue.texte(copie, modele_de(jeu), "intro_titre")[0].strip().encode()
    # The language by LANG, the terminal in UTF-8 by LC_CTYPE (an installed locale), as
    # Wine draws the console in it.
    env = environnement_en_locale(dict(en_langue(CODE), LC_CTYPE="C.UTF-8", WINEDEBUG="-all"))
    echecs = []
    c = Console(exe, env)
    try:
        c.attendre(titre)
        c.lire(0.5)
        os.write(c.maitre, b"\x03")  # Ctrl-C: the console ends the game, as a player would
        c.fermer()
    except AssertionError as erreur:
        echecs.append(f"the console does not show {titre.decode()!r}: {erreur}")
        os.kill(c.pid, 9)
    with tempfile.TemporaryFile() as sortie:
        subprocess.run(["wine", exe], input=b"", stdout=sortie, stderr=subprocess.DEVNULL, env=env, timeout=120)
        sortie.seek(0)
        octets = sortie.read()
    if titre not in octets:
        echecs.append(f"a file does not get the title in UTF-8: {octets[:300]!r}")
    return echecs


def main():
    commande, arguments = (sys.argv[1:2] or [""])[0], sys.argv[2:]
    if commande == "--liste":
        print("\n".join(cas_des_jeux()))
        return 0
    if commande == "jouer" and len(arguments) == 2:
        copie, cas = arguments
        cas, nom = cas.rsplit("/", 1)
        return jouer(copie, cas, nom)
    actions = {"construire": (construire, 2), "pages": (pages, 1), "sans-po": (sans_po, 1),
               "paquet": (paquet, 1), "windows": (windows, 1)}
    if commande not in actions or len(arguments) != actions[commande][1]:
        print(__doc__, file=sys.stderr)
        return 2
    return actions[commande][0](*arguments)


if __name__ == "__main__":
    sys.exit(main())

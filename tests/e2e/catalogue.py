#!/usr/bin/env python3
"""Checks the text catalogues: for every language of LINGUAS, its seven PO files
pass the translators' check (traduction/langue.py: each there, passing msgfmt
--check, complete and with nothing fuzzy, in step with its template, msgmerge
--update changing none of its entries, and free of the build's faults); every
text a template names is used in its program's code, and every text the code
uses is in it (the build fails on the latter); and the compiler of the
catalogues refuses a translation that breaks the French one's shape, naming the
entry, and compiles plural forms by each language's own Plural-Forms. The
packages' texts and the prose documents (manual pages, read-me) have templates
that must be what their sources say, and the Windows release's writer refuses
each fault of a table.

usage: catalogue.py SOURCE_FOLDER PO4A_CFG GAME...

PO4A_CFG is the documents' configuration as the configure writes it, GAME each
game of the build's list.
"""
import os
import re
import subprocess
import sys
import tempfile

from tests.e2e.fixtures import bilan, fixer_la_locale, locale_entiere
from outils import catalogue as c
from outils import linguas, modele as modele_de
from traduction import langue

# The tools that the checks run, here and through the translators' check (msgfmt,
# msgmerge, xgettext, po4a), in the C locale's words and UTF-8, whatever the
# developer's locale.
fixer_la_locale(locale_entiere(LC_ALL="C.UTF-8"))


def catalogues(jeux):
    """Each template and the folder of the code that uses it (the pages' words are
    named by the page they belong to, not one by one)."""
    return {modele_de("console"): "console", **{modele_de(j): j for j in jeux},
            "console/web/po/page.pot": None}


ENTETE = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
DEUX_FORMES = '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n'

# Broken translations (a template's entry, its translation, the translation's
# Plural-Forms) that the compiler must refuse, and the fault it must name.
FAUTIFS = [
    ('msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr "matches"\n', DEUX_FORMES, "placeholders"),
    ('msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr "{0} {1} matches"\n', DEUX_FORMES, "placeholders"),
    ('msgctxt "a"\nmsgid " \\n \\t Oui[1] Non[0]"\nmsgstr ""\n', 'msgctxt "a"\nmsgid " \\n \\t Oui[1] Non[0]"\nmsgstr " \\n \\t Yes[2] No[0]"\n', DEUX_FORMES, "answer digits"),
    ('msgctxt "a"\nmsgid " \\n \\t texte "\nmsgstr ""\n', 'msgctxt "a"\nmsgid " \\n \\t texte "\nmsgstr "\\n \\t text "\n', DEUX_FORMES, "leading and trailing"),
    ('msgctxt "a"\nmsgid " \\n \\t texte \\n"\nmsgstr ""\n', 'msgctxt "a"\nmsgid " \\n \\t texte \\n"\nmsgstr " \\n \\t text "\n', DEUX_FORMES, "leading and trailing"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "texte"\nmsgstr "t\udce9xt"\n', DEUX_FORMES, "not UTF-8"),
    ('msgctxt "a"\nmsgid "{0} texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "{0} texte"\nmsgstr "{0} {text"\n', DEUX_FORMES, "brace"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', '#, fuzzy\nmsgctxt "a"\nmsgid "texte"\nmsgstr "text"\n', DEUX_FORMES, "fuzzy"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', DEUX_FORMES, "not translated"),
    ('msgid "texte"\nmsgstr ""\n', 'msgid "texte"\nmsgstr "text"\n', DEUX_FORMES, "msgctxt"),
    ('msgctxt "a"\nmsgid "un"\nmsgstr ""\n\nmsgctxt "a"\nmsgid "deux"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "un"\nmsgstr "one"\n', DEUX_FORMES, "twice"),
    ('msgctxt "question_a"\nmsgid "q"\nmsgstr ""\n', 'msgctxt "question_a"\nmsgid "q"\nmsgstr "' + "q" * 200 + '"\n', DEUX_FORMES, "prompt buffer"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "ancien texte"\nmsgstr "text"\n', DEUX_FORMES, "msgmerge"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "b"\nmsgid "texte"\nmsgstr "text"\n', DEUX_FORMES, "not in the catalogue"),
    ('msgctxt "a"\nmsgid "{0} allumette"\nmsgid_plural "{0} allumettes"\nmsgstr[0] ""\nmsgstr[1] ""\n',
     'msgctxt "a"\nmsgid "{0} allumette"\nmsgid_plural "{0} allumettes"\nmsgstr[0] "{0} match"\n', DEUX_FORMES, "1 forms"),
    ('msgctxt "a"\nmsgid "{0} allumette"\nmsgid_plural "{0} allumettes"\nmsgstr[0] ""\nmsgstr[1] ""\n',
     'msgctxt "a"\nmsgid "{0} allumette"\nmsgid_plural "{0} allumettes"\nmsgstr[0] "{0} match"\nmsgstr[1] "matches"\n',
     DEUX_FORMES, "placeholders"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "texte"\nmsgstr "text"\n',
     '"Plural-Forms: nplurals=2; plural=system(n);\\n"\n', "no C expression"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', 'msgctxt "a"\nmsgid "texte"\nmsgstr "text"\n', "", "Plural-Forms"),
]


def contextes(pot):
    with open(pot, encoding="utf-8") as f:
        return re.findall(r'^msgctxt "([a-z0-9_]+)"', f.read(), re.M)


def code(dossier):
    texte = ""
    for racine, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            if nom.endswith((".cpp", ".hpp")):
                with open(os.path.join(racine, nom), encoding="utf-8") as f:
                    texte += f.read()
    return texte


def compiler(liste, pot, d):
    """The compiler of the catalogues, as the build runs it."""
    return subprocess.run([sys.executable, "-m", "outils.catalogue", liste, pot, "x", os.path.join(d, "t.hpp")],
                          capture_output=True, text=True)


def catalogue_d_essai(d, code, pot, modele, traduction):
    """A catalogue of one language in the scratch folder `d`, as the build's tools
    read one: LINGUAS naming `code`, the template `pot` holding `modele`, and
    `code`.po holding `traduction` (surrogates in it stand for bytes that are not
    UTF-8). The paths of its LINGUAS and of its template."""
    for nom, texte in (("LINGUAS", code + "\n"), (pot, modele), (f"{code}.po", traduction)):
        with open(os.path.join(d, nom), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(texte)
    return os.path.join(d, "LINGUAS"), os.path.join(d, pot)


def paquet(source, jeux):
    """The packages' texts: paquet.pot holds what the desktop files and metainfo say
    (xgettext), and French's PO file beside it passes msgfmt and is in step with it."""
    dossier = os.path.join(source, "paquet", "po")
    pot = os.path.join(dossier, "paquet.pot")
    echecs = []
    with tempfile.TemporaryDirectory() as d:
        extraits = []
        for genre, motif, options in (("desktop", "*.desktop.in", ["-L", "Desktop", "-k", "-kName", "-kGenericName",
                                                                   "-kComment", "-kKeywords"]),
                                      ("metainfo", "*.metainfo.xml.in", ["--its=/usr/share/gettext/its/metainfo.its"])):
            sources = sorted(os.path.join(source, jeu, f) for jeu in jeux
                             for f in os.listdir(os.path.join(source, jeu)) if f.endswith(motif[1:]))
            sortie = os.path.join(d, genre + ".pot")
            subprocess.run(["xgettext", *options, "--omit-header", "-o", sortie, *sources], check=True)
            extraits += [e["msgid"] for e in c.lire(sortie) if e["msgid"]]
        if set(extraits) != {e["msgid"] for e in c.lire(pot) if e["msgid"]}:
            echecs.append(f"{pot}: not what the desktop files and metainfo say: make it again with xgettext")
    # French is a translation here, English being the source: its PO file is checked as a language's.
    return echecs + traductions(source, "paquet/po/paquet.pot", ["fr"])


def traductions(source, pot, langues):
    """Each PO file of `langues` beside the template `pot` is there, passes msgfmt,
    complete, and is in step with it: a language is all its PO files."""
    genre = dict(langue.catalogues(source))[pot]
    chemin = os.path.join(source, pot)
    return [f for code in langues for f in langue.fautes_du_po(code, chemin, genre)]


def documents(source, configuration):
    """The prose documents' texts: documents.pot holds what the French manual pages
    and read-me say (po4a, by its configuration, run on a copy)."""
    dossier = os.path.join(source, "paquet", "documents", "po")
    pot = os.path.join(dossier, "documents.pot")
    with open(configuration, encoding="utf-8") as f:
        texte = f.read()
    sources = re.findall(r"^\[type: *[a-z]+\] +(\S+)", texte, re.M)
    with tempfile.TemporaryDirectory() as d:
        for chemin in sources + ["paquet/documents/po/documents.pot"]:
            os.makedirs(os.path.dirname(os.path.join(d, chemin)), exist_ok=True)
            with open(os.path.join(source, chemin), "rb") as f, open(os.path.join(d, chemin), "wb") as g:
                g.write(f.read())
        with open(os.path.join(d, "po4a.cfg"), "w", encoding="utf-8") as f:
            f.write(texte)
        subprocess.run(["po4a", "--no-translations", "po4a.cfg"], cwd=d, check=True, capture_output=True)
        extrait = os.path.join(d, "paquet", "documents", "po", "documents.pot")
        echecs = [] if [e["msgid"] for e in c.lire(extrait)] == [e["msgid"] for e in c.lire(pot)] else [
            f"{pot}: not what the French documents say: run python3 -m traduction.langue --documents"]
    return echecs


# Faults of the Windows release's catalogue, each in a copy of the English PO file:
# the text (by its msgctxt) made faulty from its translation, whatever its wording,
# and what the refusal must say.
FAUTES_WINDOWS = [("langid", lambda t: t[:2] + t[3:], "langid: not a LANGID"),  # a digit short
                  ("langue_nsis", lambda t: t + " (US)", "langue_nsis: not an NSIS language name"),
                  ("lisezmoi", lambda t: "docs/" + t, "lisezmoi: not a file name"),
                  ("lien_lisezmoi", lambda t: t + ":", "lien_lisezmoi: not a file name"),
                  ("jeu_ouvert", lambda t: t.replace("{0}", ""),
                   "jeu_ouvert: not the French text's placeholders")]


def texte_po(entrees):
    """PO entries (as the compiler of the catalogues reads them) as a PO file's text."""
    lignes = []
    for e in entrees:
        lignes += [f"#, {', '.join(sorted(e['flags']))}"] if e["flags"] else []
        lignes += [f"{champ} {c.litteral(e[champ])}" for champ in ("msgctxt", "msgid") if champ in e]
        lignes += [f"msgstr {c.litteral(e['msgstr'][0])}", ""]
    return "\n".join(lignes)


def windows(source, jeux):
    """The Windows release's texts: the writer of the installer's texts refuses a
    faulty PO file."""
    dossier = os.path.join(source, "paquet", "windows", "po")
    echecs = []
    ecrivain = os.path.join(source, "paquet", "windows", "textes.py")
    with open(os.path.join(dossier, "windows.pot"), encoding="utf-8") as f:
        modele = f.read()
    for nom, fausser, refus in FAUTES_WINDOWS:
        entrees = c.lire(os.path.join(dossier, "en.po"))
        faute = next(e for e in entrees if e.get("msgctxt") == nom)
        faute["msgstr"] = [fausser(faute["msgstr"][0])]
        with tempfile.TemporaryDirectory() as d:
            liste, _ = catalogue_d_essai(d, "en", "windows.pot", modele, texte_po(entrees))
            fini = subprocess.run([sys.executable, ecrivain, liste, d, "1.0.0", os.path.join(d, "sortie"), *jeux],
                                  capture_output=True, text=True)
        if fini.returncode != 1 or refus not in fini.stderr or os.path.exists(os.path.join(d, "sortie")):
            echecs.append(f"paquet/windows/textes.py accepted {faute['msgstr'][0]!r}, or refused it for"
                          f" another reason: {fini.stderr.strip()!r}")
    return echecs


def main():
    source, configuration, *jeux = sys.argv[1:]
    liste = os.path.join(source, "LINGUAS")
    codes = linguas.lire(liste)
    # Every language's seven PO files, as a translator checks them.
    echecs = [f for code in codes for f in langue.fautes_de(code, codes)]
    for pot, dossier in catalogues(jeux).items():
        chemin = os.path.join(source, pot)
        with tempfile.TemporaryDirectory() as d:
            fini = compiler(liste, chemin, d)
        if fini.returncode != 0:
            echecs.append(f"{pot}: refused: {fini.stderr.strip()}")
        if dossier is None:
            continue
        utilise = code(os.path.join(source, dossier))
        for nom in contextes(chemin):
            if not re.search(rf"\b(Texte|T)::{nom}\b", utilise):
                echecs.append(f"{pot}: {nom} is used nowhere in {dossier}/")
    echecs += paquet(source, jeux)
    echecs += documents(source, configuration)
    echecs += windows(source, jeux)
    for modele, traduction, pluriel, faute in FAUTIFS:
        with tempfile.TemporaryDirectory() as d:
            fini = compiler(*catalogue_d_essai(d, "xx", "faux.pot", ENTETE + "\n" + modele,
                                                            ENTETE + pluriel + "\n" + traduction), d)
        if fini.returncode != 1 or faute not in fini.stderr:
            echecs.append(f"accepted, or refused for another reason ({fini.stderr.strip()!r}): {traduction!r}")
    return bilan(echecs)


if __name__ == "__main__":
    sys.exit(main())

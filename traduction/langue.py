#!/usr/bin/env python3
"""A translator's check of a language: its seven PO files, one a catalogue, each
there, passing msgfmt --check, in step with its template, and free of every fault
the build refuses: the games' and the pages' texts by outils/catalogue.py's
rules, the Windows release's by paquet/windows/textes.py's, the documents by
po4a's, which translates a document only when its PO file translates all of it.
Each fault is printed with its file, its entry and what to do; the status is 0
when every language checked is ready to build.

usage: python3 -m traduction.langue [CODE...]   (no code: every language of LINGUAS)
       python3 -m traduction.langue --documents  brings the documents' template and PO
                  files up to date with the French documents (po4a --no-translations)

Paths and commands are printed relative to the current folder, so that they can
be run from there.
"""
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile

from outils import RACINE, catalogue, jeux, linguas, modele as modele_de  # the PO reader and the catalogues' rules
from paquet.windows import textes  # the Windows release's rules


def catalogues(racine=RACINE):
    """The templates, a language's PO file beside each, and whose rules apply to it:
    the games' shared one, each game's own (GAME/po/GAME.pot, the games as
    cmake/jeux.cmake lists them), the pages', the packages', the documents' and the
    Windows release's."""
    return ([(modele_de("console"), "jeu")] + [(modele_de(j), "jeu") for j in jeux.lire(racine)]
            + [("console/web/po/page.pot", "jeu"), ("paquet/po/paquet.pot", "paquet"),
               ("paquet/documents/po/documents.pot", "documents"), ("paquet/windows/po/windows.pot", "windows")])


def mettre_a_jour_les_documents():
    """po4a --no-translations, from the top of the tree, on the documents'
    configuration (written from its model, each game's manual page in it)."""
    with tempfile.TemporaryDirectory() as d:
        jeux.po4a_cfg(os.path.join(d, "po4a.cfg"))
        return subprocess.run(["po4a", "--no-translations", os.path.join(d, "po4a.cfg")], cwd=RACINE).returncode


OUTILS = {"cmake": "cmake", "msgfmt": "gettext", "msgmerge": "gettext", "po4a-translate": "po4a"}

# What to do about a fault that the rules name without saying it.
CONSEILS = [("fuzzy", "check the translation, then delete 'fuzzy' from the '#,' line above it"),
            ("not translated", "write its translation in msgstr"),
            ("placeholders", "keep each of the French text's {0}, {1}... (where a number or a name goes)"),
            ("answer digits", "keep the French text's [0], [1], [2]: the digits the player types"),
            ("leading and trailing", "open and close it with the French text's blanks and line breaks (\\n)"),
            ("no placeholder", "write no brace but a placeholder's"),
            ("prompt buffer", f"make it shorter than {catalogue.TAILLE_MESSAGE} bytes in UTF-8"),
            ("forms where its Plural-Forms", "give it as many msgstr[N] as the header's Plural-Forms says"),
            ("Plural-Forms", "write the language's Plural-Forms in the header (gettext's manual lists them)"),
            ("not UTF-8", "save the file in UTF-8"),
            ("not in the template", "delete it: the template has no such text")]


def chemin(relatif):
    return os.path.relpath(os.path.join(RACINE, relatif))


def nom(entree):
    """How a fault names an entry: its msgctxt, or the start of its msgid."""
    if "msgctxt" in entree:
        return entree["msgctxt"]
    texte = entree["msgid"].replace("\n", "\\n")
    return repr(texte if len(texte) <= 40 else texte[:37] + "...")


def sans_entete(liste):
    return [e for e in liste if e["msgid"] or "msgctxt" in e]


def ecarts(po, pot):
    """What msgmerge --update would change in the PO file's entries, as (entry,
    what) pairs; the header aside, whose fields msgmerge orders its own way."""
    with tempfile.TemporaryDirectory() as d:
        fusion = os.path.join(d, "fusion.po")
        fini = subprocess.run(["msgmerge", "--quiet", "-o", fusion, po, pot], capture_output=True, text=True)
        if fini.returncode != 0:
            return [(None, f"msgmerge cannot merge it: {fini.stderr.strip()}")]
        apres = sans_entete(catalogue.lire(fusion))
    avant = sans_entete(catalogue.lire(po))
    cle = lambda e: (e.get("msgctxt"), e["msgid"])
    anciennes = {cle(e): e for e in avant}
    nouvelles = {cle(e): e for e in apres}
    resultat = []
    for e in apres:
        a = anciennes.get(cle(e))
        if a is None:
            resultat.append((nom(e), "in the template, not in the PO file (a new text, or its source changed)"))
        elif a.get("msgid_plural") != e.get("msgid_plural"):
            resultat.append((nom(e), "its plural source text changed in the template"))
        elif ("fuzzy" in a["flags"]) != ("fuzzy" in e["flags"]) or a["msgstr"] != e["msgstr"]:
            resultat.append((nom(e), "msgmerge would change its translation or its fuzzy flag"))
    resultat += [(nom(e), "no longer in the template") for e in avant if cle(e) not in nouvelles]
    if not resultat and [cle(e) for e in avant] != [cle(e) for e in apres]:
        resultat.append((None, "its entries are not in the template's order"))
    return resultat


def conseil(faute):
    """The fault, with what to do when it does not say."""
    if "run " in faute:
        return faute
    for motif, quoi in CONSEILS:
        if motif in faute:
            return f"{faute}: {quoi}"
    return faute


def msgfmt(po):
    fini = subprocess.run(["msgfmt", "--check", "-o", os.devnull, po], capture_output=True, text=True)
    if fini.returncode == 0:
        return []
    lignes = [l for l in fini.stderr.splitlines() if l.strip() and not l.startswith("msgfmt: found ")]
    return [f"{l} (msgfmt --check)" for l in lignes] or [f"{po}: msgfmt --check fails"]


def jeu(code, po, pot):
    """outils/catalogue.py's faults, as the build finds them, for this language alone."""
    with tempfile.TemporaryDirectory() as d:
        liste = os.path.join(d, "LINGUAS")
        with open(liste, "w", encoding="utf-8") as f:
            f.write(code + "\n")
        try:
            _, erreurs = catalogue.compiler(liste, pot, "essai")
        except ValueError as erreur:
            return [f"{pot}: {erreur}"]
    return erreurs


def windows(po, pot, liste):
    """paquet/windows/textes.py's faults."""
    modele = [e for e in catalogue.lire(pot) if "msgctxt" in e]
    return textes.textes_de(liste, modele, po, True)[1]


def complet(po, liste):
    """The entries that are fuzzy or not translated, in a catalogue whose tool (msgfmt
    --desktop and --xml, po4a) has no rules of its own."""
    fautes = []
    for e in sans_entete(liste):
        if "fuzzy" in e["flags"]:
            fautes.append(f"{po}: {nom(e)}: fuzzy")
        elif not all(e["msgstr"]):
            fautes.append(f"{po}: {nom(e)}: not translated")
    return fautes


@functools.cache
def sources_des_documents():
    """The documents of po4a's configuration, each (its po4a type, its path): written
    once from its model, whatever the number of languages checked."""
    with tempfile.TemporaryDirectory() as d:
        return tuple(re.findall(r"^\[type: *([a-z]+)\] +(\S+)", jeux.po4a_cfg(os.path.join(d, "po4a.cfg")), re.M))


def documents(po):
    """po4a's verdict on each document of its configuration: translated, or not at all."""
    fautes = []
    for genre, source in sources_des_documents():
        with tempfile.TemporaryDirectory() as d:
            sortie = os.path.join(d, "traduit")
            fini = subprocess.run(["po4a-translate", "-f", genre, "-M", "UTF-8", "-L", "UTF-8", "-k", "100",
                                   "-m", chemin(source), "-p", po, "-l", sortie],
                                  capture_output=True, text=True)
            if not os.path.exists(sortie):
                dit = " ".join(l.strip() for l in (fini.stdout + fini.stderr).splitlines()
                               if l.strip() and "deprecated" not in l)
                fautes.append(f"{po}: {source}: po4a does not translate it ({dit}): if the French document"
                              " changed, run python3 -m traduction.langue --documents from the top of the"
                              " tree, then translate what it marks")
    return fautes


def fautes_du_po(code, pot, genre):
    po = os.path.join(os.path.dirname(pot), f"{code}.po")
    if not os.path.exists(po):
        return [f"{po}: missing: run msginit -i {pot} -o {po} -l {code} --no-translator"]
    try:
        liste = catalogue.lire(po)
    except (OSError, ValueError) as erreur:
        return [conseil(f"{po}: {erreur}")]
    fautes = []
    jeu_de_caracteres = re.search(r"charset=([^\s;]+)", catalogue.entete(liste, "Content-Type") or "")
    if jeu_de_caracteres is None or jeu_de_caracteres.group(1).upper() != "UTF-8":
        fautes.append(f"{po}: header: {jeu_de_caracteres.group(0) if jeu_de_caracteres else 'no charset'}, not"
                      ' UTF-8: write "Content-Type: text/plain; charset=UTF-8\\n" in its header')
    fautes += msgfmt(po)
    retard = ecarts(po, pot)
    fautes += [f"{po}: {e + ': ' if e else ''}{quoi}: run msgmerge --update {po} {pot}" for e, quoi in retard]
    if genre == "jeu":
        regles = jeu(code, po, pot)
    elif genre == "windows":
        regles = windows(po, pot, liste)
    else:
        regles = complet(po, liste)
        if genre == "documents" and not regles:
            regles = documents(po)  # what po4a finds beyond an entry left to translate
    # The merge's command, above, says it all for an entry that is not the template's.
    fautes += [conseil(f) for f in regles if not (retard and "msgmerge" in f)]
    return fautes


def fautes_de(code, codes):
    """Every fault of the language `code`, LINGUAS listing `codes`."""
    fautes = [] if code in codes else [f"{chemin('LINGUAS')}: {code} is not in it: add a line '{code}'"]
    for pot, genre in catalogues():
        fautes += fautes_du_po(code, chemin(pot), genre)
    return fautes


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0
    manquants = [f"{outil} not found: install {paquet} (sudo apt-get install {paquet})"
                 for outil, paquet in OUTILS.items() if shutil.which(outil) is None]
    if manquants:
        print("\n".join(dict.fromkeys(manquants)), file=sys.stderr)
        return 2
    if sys.argv[1:] == ["--documents"]:
        return mettre_a_jour_les_documents()
    try:
        codes = linguas.lire(chemin("LINGUAS"))
    except (OSError, ValueError) as erreur:
        print(erreur, file=sys.stderr)
        return 2
    demandes = sys.argv[1:] or codes
    if any(a.startswith("-") for a in demandes):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for code in demandes:
        if not linguas.code_valide(code):
            print(f"{code}: not a language to translate into: its code is two or three lowercase letters,"
                  " as gettext's (French is the games' own language)", file=sys.stderr)
            return 2
    pret = True
    for code in demandes:
        fautes = fautes_de(code, codes)
        for faute in fautes:
            print(faute)
        print(f"{code}: ready" if not fautes else f"{code}: {len(fautes)} fault{'s' if len(fautes) > 1 else ''}")
        pret = pret and not fautes
    return 0 if pret else 1


if __name__ == "__main__":
    sys.exit(main())

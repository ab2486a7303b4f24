#!/usr/bin/env python3
"""The installed games' texts in every language: French and each of LINGUAS,
read from their catalogues, never from a list here.

usage: paquet_langues.py PREFIX SOURCE_FOLDER GAME...

- Each menu entry (share/applications) has, for every key that a desktop file
  translates (Name, GenericName, Comment, Keywords), its translation in each
  language other than English, the entries' own: the msgstr that the language's
  PO file in paquet/po gives the English value.
- Each AppStream metainfo (share/metainfo) has each English element that its
  catalogue translates (the name, the summary, the description's paragraphs...)
  once more in each such language, marked xml:lang, with that translation.
- Each manual page, as man shows it, has the section headings that its language's
  PO file in paquet/documents/po gives the French page's (NOM, SYNOPSIS...): English
  in man6/, where man looks without a language, French in fr/man6/ and each other
  language in LL/man6/.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

from tests.e2e.fixtures import LOCALE_C, Verifications, environnement_en_locale, locale_entiere
from outils import catalogue, linguas

CLES = ("Name", "GenericName", "Comment", "Keywords")
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

verifier = Verifications()


def traductions(po):
    """{msgid: msgstr} of a PO file."""
    return {e["msgid"]: e["msgstr"][0] for e in catalogue.lire(po) if e["msgid"]}


def normal(texte):
    return " ".join((texte or "").split())


def entree_de_menu(chemin, langues):
    with open(chemin, encoding="utf-8") as f:
        valeurs = dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l)
    nom = os.path.basename(chemin)
    for code, textes in langues.items():
        for cle in CLES:
            voulu = textes.get(valeurs.get(cle))
            recu = valeurs.get(f"{cle}[{code}]")
            verifier(f"{nom}: {cle}[{code}]", voulu is not None and recu == voulu, f"{recu!r}, expected {voulu!r}")


def metainfo(chemin, langues):
    racine = ET.parse(chemin).getroot()
    nom = os.path.basename(chemin)
    for code, textes in langues.items():
        for parent in racine.iter():
            enfants = list(parent)
            for e in enfants:
                texte = normal(e.text)
                if XML_LANG in e.attrib or texte not in {normal(m) for m in textes}:
                    continue
                voulu = normal(next(t for m, t in textes.items() if normal(m) == texte))
                traduits = [normal(t.text) for t in enfants if t.tag == e.tag and t.get(XML_LANG) == code]
                verifier(f"{nom}: <{e.tag}> {texte[:30]!r}... in {code}", voulu in traduits,
                         f"{traduits}, expected {voulu!r}")


def titres(source, jeu):
    """The French page's section headings, its source's .SH lines."""
    with open(os.path.join(source, jeu, f"{jeu}.6"), encoding="utf-8") as f:
        return [l[4:].strip().strip('"') for l in f if l.startswith(".SH ")]


# The signs a UTF-8 terminal may show for roff's quote and hyphens.
SIGNES = str.maketrans({"\u2019": "'", "\u2010": "-", "\u2212": "-"})


def page_de_manuel(chemin, voulus):
    """The page as man shows it, in a UTF-8 locale, which any machine has: every
    section heading in the page's language."""
    env = environnement_en_locale(dict(locale_entiere(LC_ALL="C.UTF-8"), MANWIDTH="80"))
    vue = subprocess.run(["man", "-l", chemin], capture_output=True, env=env).stdout.decode("utf-8", "replace")
    lignes = vue.translate(SIGNES).splitlines()
    manque = [t for t in voulus if t not in lignes]
    verifier(f"{chemin.split('/share/')[-1]}: its section headings", voulus and not manque,
             f"no {manque} in {lignes[:4]}...")


def main():
    prefixe, source, *jeux = sys.argv[1:]
    codes = linguas.lire(os.path.join(source, "LINGUAS"))
    menus = {code: traductions(os.path.join(source, "paquet", "po", f"{code}.po"))
             for code in ["fr"] + codes if code != "en"}  # English is the entries' own text
    for jeu in jeux:
        entree_de_menu(os.path.join(prefixe, "share", "applications", f"org.nim_allumettes.{jeu}.desktop"), menus)
        metainfo(os.path.join(prefixe, "share", "metainfo", f"org.nim_allumettes.{jeu}.metainfo.xml"), menus)
    # The manual pages: each language's section headings, French's the source's.
    documents = os.path.join(source, "paquet", "documents", "po")
    pages = os.path.join(prefixe, "share", "man")
    for code in ["fr"] + codes:
        textes = (lambda t: t) if code == "fr" else traductions(os.path.join(documents, f"{code}.po")).get
        dossier = "man6" if code == "en" else os.path.join(code, "man6")
        for jeu in jeux:
            page_de_manuel(os.path.join(pages, dossier, f"{jeu}.6.gz"), [textes(t) for t in titres(source, jeu)])
    # man, in no language, finds the English page.
    if "en" in codes:
        anglais = traductions(os.path.join(documents, "en.po"))
        for jeu in jeux:
            vue = subprocess.run(["man", "-M", pages, jeu], capture_output=True, text=True,
                                 env=environnement_en_locale(dict(LOCALE_C, MANWIDTH="80"))).stdout.splitlines()
            verifier(f"man {jeu}, in no language: English", all(anglais[t] in vue for t in titres(source, jeu)))
    return verifier.fin()


if __name__ == "__main__":
    sys.exit(main())

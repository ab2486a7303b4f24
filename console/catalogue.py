#!/usr/bin/env python3
"""Compiles a program's text catalogue, a gettext PO file, into a C++ header: each
entry's msgctxt names the text in the code, its msgid is the French text (the
default, shown as it is), its msgstr the English one. MinGW has no libintl and
the page no file system: the texts are compiled in.

usage: catalogue.py PO NAMESPACE OUTPUT

It refuses (exit status 1, naming the entry) a catalogue whose English is not the
French text's match: an entry without a name or twice the same, a translation
missing or fuzzy, not ASCII, or whose leading and trailing blanks and line breaks,
answer digits in brackets ([0], [1], [2]) or placeholders ({0}, {1}...) differ
from the French, or with a brace that is no placeholder; and a question (a name that starts with question_) longer than
the prompt buffer holds.
"""
import os
import re
import sys

TAILLE_MESSAGE = 200  # the prompt buffer, its terminating zero included
ECHAPPEMENTS = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def chaine(ligne, numero):
    """The text of a PO string literal: "..." with C escapes."""
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', ligne.strip())
    if m is None:
        raise ValueError(f"line {numero}: not a string: {ligne.strip()}")

    def remplacer(e):
        if e.group(1) not in ECHAPPEMENTS:
            raise ValueError(f"line {numero}: unknown escape \\{e.group(1)}")
        return ECHAPPEMENTS[e.group(1)]
    return re.sub(r"\\(.)", remplacer, m.group(1))


def entrees(texte):
    """The entries of a PO file, in order: dicts of msgctxt, msgid, msgstr, flags."""
    resultat = []
    courante = {"flags": set()}
    champ = None

    def finir():
        nonlocal courante
        if "msgid" in courante:
            resultat.append(courante)
        courante = {"flags": set()}

    for numero, ligne in enumerate(texte.splitlines(), 1):
        if ligne.startswith("#,"):
            courante["flags"] |= {f.strip() for f in ligne[2:].split(",")}
        elif ligne.startswith("#") or not ligne.strip():
            if not ligne.strip() and "msgstr" in courante:
                finir()
            continue
        elif ligne.startswith(("msgctxt ", "msgid ", "msgstr ")):
            champ, reste = ligne.split(" ", 1)
            if champ in courante:
                finir()
            if champ == "msgctxt" and "msgid" in courante:
                finir()
            courante[champ] = chaine(reste, numero)
        elif ligne.startswith('"') and champ is not None:
            courante[champ] += chaine(ligne, numero)
        else:
            raise ValueError(f"line {numero}: not understood: {ligne}")
    finir()
    return resultat


def bords(texte):
    """The blanks and line breaks that open and close a text."""
    debut = re.match(r"[ \t\n]*", texte).group(0)
    return debut, re.search(r"[ \t\n]*$", texte[len(debut):]).group(0)


def fautes(entree):
    nom, francais, anglais = entree.get("msgctxt"), entree["msgid"], entree["msgstr"]
    if not nom or not re.fullmatch(r"[a-z_][a-z0-9_]*", nom):
        yield "no msgctxt naming the text in the code"
        return
    if "fuzzy" in entree["flags"]:
        yield "fuzzy"
    if not anglais:
        yield "not translated"
        return
    if not anglais.isascii():
        yield "not ASCII"
    if bords(francais) != bords(anglais):
        yield "not the French text's leading and trailing blanks and line breaks"
    for langue, t in (("French", francais), ("English", anglais)):
        if re.search(r"[{}]", re.sub(r"\{[0-9]+\}", "", t)):
            yield f"a brace in the {langue} text that is no placeholder"
    for motif, quoi in ((r"\[[0-9]\]", "answer digits"), (r"\{[0-9]+\}", "placeholders")):
        if sorted(re.findall(motif, francais)) != sorted(re.findall(motif, anglais)):
            yield f"not the French text's {quoi}"
    if nom.startswith("question_"):
        for langue, t in (("French", francais), ("English", anglais)):
            if len(t) >= TAILLE_MESSAGE:
                yield f"the {langue} question is longer than the prompt buffer ({len(t)})"


def litteral(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace(
        "\t", "\\t") + '"'


def main():
    po, espace, sortie = sys.argv[1:4]
    with open(po, encoding="utf-8") as f:
        liste = [e for e in entrees(f.read()) if e["msgid"]]  # not the header
    erreurs = []
    vus = set()
    for e in liste:
        nom = e.get("msgctxt", "?")
        if nom in vus:
            erreurs.append(f"{po}: {nom}: twice in the catalogue")
        vus.add(nom)
        erreurs += [f"{po}: {nom}: {faute}" for faute in fautes(e)]
    if erreurs:
        print("\n".join(erreurs), file=sys.stderr)
        return 1
    lignes = [
        f"// Made by console/catalogue.py from {po.rsplit('/', 1)[-1]}: edit that file, not this one.",
        "#pragma once", "", "#include <string_view>", "", '#include "console/langue.hpp"', "",
        f"namespace {espace} {{", "",
        "// The program's texts, by their names in the catalogue.",
        "enum class Texte {",
    ]
    lignes += [f"    {e['msgctxt']}," for e in liste]
    lignes += ["};", "", "namespace catalogue {", "",
               "inline constexpr std::string_view francais[] = {"]
    lignes += [f"    {litteral(e['msgid'])}," for e in liste]
    lignes += ["};", "", "inline constexpr std::string_view anglais[] = {"]
    lignes += [f"    {litteral(e['msgstr'])}," for e in liste]
    lignes += ["};", "", "}  // namespace catalogue", "",
               "// The text in the language of the program (console::langue()).",
               "inline std::string_view texte(Texte t) {",
               "    const auto i = static_cast<std::size_t>(t);",
               "    return console::langue() == console::Langue::anglais ? catalogue::anglais[i]",
               "                                                         : catalogue::francais[i];",
               "}", "", f"}}  // namespace {espace}", ""]
    os.makedirs(os.path.dirname(os.path.abspath(sortie)), exist_ok=True)
    with open(sortie, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lignes))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except ValueError as erreur:
        print(f"{sys.argv[1]}: {erreur}", file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Reads the text catalogues and compiles a program's into a C++ header. A
catalogue is a gettext template (NAME.pot: each entry's msgctxt names the text in
the code, its msgid, and msgid_plural for a text with a count, is the French, the
default) and, beside it, one PO file a language of the list (LINGUAS, read by
outils.linguas). MinGW has no libintl and the page no file system: the texts are
compiled in, and each language's plural forms are chosen by its own Plural-Forms
expression, compiled into C++.

usage: python3 -m outils.catalogue LINGUAS POT NAMESPACE OUTPUT [LANGUAGES_HEADER]

With LANGUAGES_HEADER, it also writes the languages themselves (console::Langue,
their codes): the shared catalogue's call does.

It refuses (exit status 1, naming the file and the entry) a catalogue where an
entry has no name or the same twice; and a translation that is missing or fuzzy,
or not of the template's texts, or whose leading and trailing blanks and line breaks, answer digits in
brackets ([0], [1], [2]) or placeholders ({0}, {1}...) differ from the French,
with a brace that is no placeholder, with another number of plural forms than its
Plural-Forms says, a Plural-Forms that is no C expression of n, or a question (a
name that starts with question_) longer than the prompt buffer holds, in bytes.
"""
import os
import re
import sys

from outils import RACINE, linguas, modele as modele_de

TAILLE_MESSAGE = 200  # the prompt buffer, its terminating zero included
ECHAPPEMENTS = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
# French, the source language: its plural rule, as gettext writes French's.
PLURIEL_FRANCAIS = (2, "n > 1")
CHAMPS = ("msgctxt", "msgid", "msgid_plural", "msgstr")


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
    """The entries of a PO file, in order: dicts of msgctxt, msgid, msgid_plural,
    msgstr (a list of its forms), flags and comments (#. lines)."""
    resultat = []
    courante = {"flags": set(), "notes": []}
    champ = None

    def finir():
        nonlocal courante
        if "msgid" in courante:
            resultat.append(courante)
        courante = {"flags": set(), "notes": []}

    for numero, ligne in enumerate(texte.splitlines(), 1):
        if ligne.startswith("#,"):
            courante["flags"] |= {f.strip() for f in ligne[2:].split(",")}
        elif ligne.startswith("#."):
            courante["notes"].append(ligne[2:].strip())
        elif ligne.startswith("#") or not ligne.strip():
            if not ligne.strip() and "msgstr" in courante:
                finir()
            continue
        elif m := re.match(r"(msgctxt|msgid|msgid_plural|msgstr)(?:\[([0-9]+)\])? (.*)", ligne):
            champ, indice, reste = m.group(1), m.group(2), m.group(3)
            if champ in ("msgctxt", "msgid") and ("msgstr" in courante or champ in courante):
                finir()
            if champ == "msgctxt" and "msgid" in courante:
                finir()
            if champ == "msgstr":
                formes = courante.setdefault("msgstr", [])
                if int(indice or 0) != len(formes):
                    raise ValueError(f"line {numero}: msgstr[{indice}] out of order")
                formes.append(chaine(reste, numero))
            else:
                courante[champ] = chaine(reste, numero)
        elif ligne.startswith('"') and champ is not None:
            if champ == "msgstr":
                courante["msgstr"][-1] += chaine(ligne, numero)
            else:
                courante[champ] += chaine(ligne, numero)
        else:
            raise ValueError(f"line {numero}: not understood: {ligne}")
    finir()
    return resultat


def entete(liste, champ):
    """A field of the header entry (msgid ""), or None."""
    for e in liste:
        if e["msgid"] == "" and "msgctxt" not in e:
            m = re.search(rf"^{champ}: *(.*)$", e["msgstr"][0], re.M)
            return m.group(1).strip() if m else None
    return None


# The tokens of a plural expression: C's, on the count n alone.
JETONS = re.compile(r"\s*(n|[0-9]+|==|!=|<=|>=|&&|\|\||[<>!?:%+*/()-])")


def pluriel(valeur):
    """(nplurals, expression) of a Plural-Forms value; ValueError if it is none."""
    m = re.fullmatch(r"\s*nplurals\s*=\s*([0-9]+)\s*;\s*plural\s*=\s*(.+?)\s*;?\s*", valeur or "")
    if m is None:
        raise ValueError(f"no Plural-Forms of the form 'nplurals=N; plural=EXPRESSION;': {valeur!r}")
    expression, position = m.group(2), 0
    while position < len(expression):
        j = JETONS.match(expression, position)
        if j is None or j.end() == position:
            raise ValueError(f"a Plural-Forms expression that is no C expression of n: {expression!r}")
        position = j.end()
    if expression.count("(") != expression.count(")"):
        raise ValueError(f"a Plural-Forms expression with unbalanced parentheses: {expression!r}")
    return int(m.group(1)), expression


def bords(texte):
    """The blanks and line breaks that open and close a text."""
    debut = re.match(r"[ \t\n]*", texte).group(0)
    return debut, re.search(r"[ \t\n]*$", texte[len(debut):]).group(0)


def francais(entree):
    """The French forms of a text: its msgid, and its msgid_plural for a count."""
    return [entree["msgid"]] + ([entree["msgid_plural"]] if "msgid_plural" in entree else [])


def fautes_du_modele(entree):
    nom = entree.get("msgctxt")
    if not nom or not re.fullmatch(r"[a-z_][a-z0-9_]*", nom):
        yield "no msgctxt naming the text in the code"
        return
    for t in francais(entree):
        if re.search(r"[{}]", re.sub(r"\{[0-9]+\}", "", t)):
            yield "a brace in the French text that is no placeholder"
        if nom.startswith("question_") and len(t.encode()) >= TAILLE_MESSAGE:
            yield f"the French question is longer than the prompt buffer ({len(t.encode())} bytes)"


def fautes(modele, traduite, nplurals):
    """What is wrong with the translation of a template's entry."""
    formes = traduite["msgstr"]
    if "fuzzy" in traduite["flags"]:
        yield "fuzzy"
    if traduite["msgid"] != modele["msgid"] or traduite.get("msgid_plural") != modele.get("msgid_plural"):
        yield "not the template's French text: run msgmerge --update"
        return
    voulues = nplurals if "msgid_plural" in modele else 1
    if len(formes) != voulues:
        yield f"{len(formes)} forms where its Plural-Forms wants {voulues}"
        return
    if not all(formes):
        yield "not translated"
        return
    originaux = francais(modele)
    for forme in formes:
        if bords(forme) not in [bords(t) for t in originaux]:
            yield "not the French text's leading and trailing blanks and line breaks"
        if re.search(r"[{}]", re.sub(r"\{[0-9]+\}", "", forme)):
            yield "a brace in the translation that is no placeholder"
        for motif, quoi in ((r"\[[0-9]\]", "answer digits"), (r"\{[0-9]+\}", "placeholders")):
            if sorted(re.findall(motif, forme)) != sorted(re.findall(motif, originaux[-1])):
                yield f"not the French text's {quoi}"
        if modele["msgctxt"].startswith("question_") and len(forme.encode()) >= TAILLE_MESSAGE:
            yield f"the question is longer than the prompt buffer ({len(forme.encode())} bytes)"


def litteral(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace(
        "\t", "\\t") + '"'


def identifiant(code):
    return re.sub(r"[^A-Za-z0-9]", "_", code)


def lire(chemin):
    """The entries of a PO file, which is UTF-8: a translation may hold any script."""
    with open(chemin, "rb") as f:
        octets = f.read()
    try:
        return entrees(octets.decode("utf-8"))
    except UnicodeDecodeError as erreur:
        raise ValueError(f"not UTF-8 at byte {erreur.start}") from None


def textes_du_modele(modele, langue=None):
    """Every text of the catalogue of the template `modele` (a path) by its name (its
    msgctxt), as the programs write it: a list of its forms, singular first; French
    (msgid and msgid_plural), or the translation in `langue` (its msgstr, from the
    PO file beside the template)."""
    chemin = os.path.join(os.path.dirname(modele), f"{langue}.po") if langue else modele
    return {e["msgctxt"]: e["msgstr"] if langue else francais(e) for e in lire(chemin) if e.get("msgctxt")}


def textes(catalogue, langue=None, racine=RACINE):
    """The same, of a catalogue by its name (a name of MODELES, or a game's)."""
    return textes_du_modele(os.path.join(racine, modele_de(catalogue)), langue)


def compiler(liste, pot, espace):
    """The header's lines, or the faults found."""
    codes = linguas.lire(liste)
    modele = [e for e in lire(pot) if e["msgid"] or "msgctxt" in e]
    erreurs = []
    vus = set()
    for e in modele:
        nom = e.get("msgctxt", "?")
        if nom in vus:
            erreurs.append(f"{pot}: {nom}: twice in the catalogue")
        vus.add(nom)
        erreurs += [f"{pot}: {nom}: {faute}" for faute in fautes_du_modele(e)]
    pluriels = [PLURIEL_FRANCAIS]
    tables = [[francais(e) for e in modele]]
    for code in codes:
        po = os.path.join(os.path.dirname(pot), f"{code}.po")
        try:
            du_po = lire(po)
            pluriels.append(pluriel(entete(du_po, "Plural-Forms")))
        except (OSError, ValueError) as erreur:
            erreurs.append(f"{po}: {erreur}")
            continue
        traduites = {e.get("msgctxt"): e for e in du_po if e["msgid"] or "msgctxt" in e}
        table = []
        for e in modele:
            t = traduites.get(e.get("msgctxt"))
            if t is None:
                erreurs.append(f"{po}: {e.get('msgctxt')}: not in the catalogue: run msgmerge --update")
                continue
            erreurs += [f"{po}: {e['msgctxt']}: {faute}" for faute in fautes(e, t, pluriels[-1][0])]
            table.append(t["msgstr"])
        for nom in traduites.keys() - {e.get("msgctxt") for e in modele}:
            erreurs.append(f"{po}: {nom}: not in the template")
        tables.append(table)
    if erreurs:
        return None, erreurs
    return entete_cpp(pot, espace, modele, tables, pluriels), []


def entete_cpp(pot, espace, modele, tables, pluriels):
    formes_max = max(len(formes) for table in tables for formes in table)
    lignes = [
        f"// Made by outils/catalogue.py from {os.path.basename(pot)} and its PO files: edit those, not this.",
        "#pragma once", "", "#include <cstddef>", "#include <cstdint>", "#include <string_view>", "",
        '#include "console/langue.hpp"', "", f"namespace {espace} {{", "",
        "// The program's texts, by their names in the catalogue.",
        "enum class Texte {",
    ]
    lignes += [f"    {e['msgctxt']}," for e in modele]
    lignes += ["};", "", "namespace catalogue {", "",
               f"inline constexpr std::size_t formes_max = {formes_max};",
               "// Each text in each language: its forms, singular first, by the language's plural rule.",
               f"inline constexpr std::string_view textes[][{len(modele)}][formes_max] = {{"]
    for table in tables:
        lignes.append("    {")
        for formes in table:
            lignes.append("        {" + ", ".join(litteral(f) for f in formes) + "},")
        lignes.append("    },")
    lignes += ["};",
               "// How many forms each text has in each language: 1 for a text without a count.",
               f"inline constexpr std::size_t nombres_de_formes[][{len(modele)}] = {{"]
    for table in tables:
        lignes.append("    {" + ", ".join(str(len(formes)) for formes in table) + "},")
    lignes += ["};", "",
               "// The form for a count, by each language's Plural-Forms.",
               "inline std::size_t forme(std::size_t langue, unsigned long n) {",
               "    unsigned long f = 0;",
               "    switch (langue) {"]
    for i, (nombre, expression) in enumerate(pluriels):
        lignes += [f"        case {i}:", f"            f = static_cast<unsigned long>({expression});",
                   f"            return f < {nombre} ? f : 0;"]
    lignes += ["        default:", "            return 0;", "    }", "}", "",
               "// The program's language, as an index of the tables.",
               "inline std::size_t langue() {",
               "    const auto l = static_cast<std::size_t>(console::langue());",
               "    return l < std::size(textes) ? l : 0;  // every language of the list is there",
               "}", "", "}  // namespace catalogue", "",
               "// The text in the language of the program (console::langue()).",
               "inline std::string_view texte(Texte t) {",
               "    return catalogue::textes[catalogue::langue()][static_cast<std::size_t>(t)][0];",
               "}", "",
               "// The form of a text with a count that agrees with `n`.",
               "inline std::string_view texte(Texte t, std::int64_t n) {",
               "    const std::size_t l = catalogue::langue();",
               "    const auto u = static_cast<unsigned long>(n < 0 ? 0 : n);  // a count is never below 0",
               "    const auto i = static_cast<std::size_t>(t);",
               "    const std::size_t f = catalogue::forme(l, u);",
               "    return catalogue::textes[l][i][f < catalogue::nombres_de_formes[l][i] ? f : 0];",
               "}", "", f"}}  // namespace {espace}", ""]
    return lignes


def table_des_langues(liste):
    """The languages of the texts, in the tables' order: French, the default and the
    source, then the list's; each as (its name in the code, its code). The
    programs' enum and codes are written from it, and the pages' list of codes."""
    return [("francais", linguas.FRANCAIS)] + [(identifiant(c), c) for c in linguas.lire(liste)]


def entete_langues(liste):
    table = table_des_langues(liste)
    lignes = [
        f"// Made by outils/catalogue.py from {os.path.basename(liste)}: edit that file, not this one.",
        "#pragma once", "", "#include <cstddef>", "#include <string_view>", "", "namespace console {", "",
        "// The languages of the texts: French, the default and the source, then the list's.",
        "enum class Langue { " + ", ".join(nom for nom, _ in table) + " };",
        "",
        "// Their codes, in the same order.",
        "inline constexpr std::string_view codes_des_langues[] = {" + ", ".join(f'"{c}"' for _, c in table) + "};",
        "inline constexpr std::size_t nombre_langues = std::size(codes_des_langues);", "",
        "}  // namespace console", ""]
    return lignes


def ecrire(chemin, lignes):
    os.makedirs(os.path.dirname(os.path.abspath(chemin)), exist_ok=True)
    with open(chemin, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lignes))


def main():
    liste, pot, espace, sortie = sys.argv[1:5]
    lignes, erreurs = compiler(liste, pot, espace)
    if erreurs:
        print("\n".join(erreurs), file=sys.stderr)
        return 1
    ecrire(sortie, lignes)
    if len(sys.argv) > 5:
        ecrire(sys.argv[5], entete_langues(liste))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except linguas.Invalide as erreur:
        print(erreur, file=sys.stderr)
        sys.exit(1)
    except ValueError as erreur:
        print(f"{sys.argv[1]}: {erreur}", file=sys.stderr)
        sys.exit(1)

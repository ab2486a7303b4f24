#!/usr/bin/env python3
"""A pseudo-language for the tests, in Cyrillic with three plural forms, made at
test time and never shipped: its texts are the English ones with each Latin
letter written as a Russian one (a->а, b->б, c->ц...), blanks, digits, answer
digits [N] and placeholders {N} kept, and Russian's Plural-Forms. Its PO files,
one for each of the seven catalogues, are made from their templates and the
English PO files, so the language is always in step with the tree.

usage: pseudo_langue.py SOURCE_FOLDER COPY_FOLDER [CODE]

copies the tree (without its builds and .git) and adds the language CODE (xx by
default) there as a translator would: its seven PO files and its line in LINGUAS.

A text with a count has three forms, as Russian's rule chooses them: the one of
1, 21, 31... (the English singular), of 2 to 4, 22 to 24... (the English plural)
and of the rest, where each word that the English plural changes is the
singular's with "ей" after it ("мацхей"), so that a transcript shows which form
was chosen.
"""
import os
import re
import shutil
import sys

from outils import catalogue, jeux, modele as modele_de  # the PO reader, the list of the games, their templates

CODE = "xx"
NOM = "Pseudo-Cyrillic"  # its Language-Team: the Debian description names it so
PLURIEL = ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
           "(n%100<10 || n%100>=20) ? 1 : 2);")
MINUSCULES = dict(zip("abcdefghijklmnopqrstuvwxyz", "абцдефгхийклмнопщрстувшжыз"))
LETTRES = {**MINUSCULES, **{l.upper(): c.upper() for l, c in MINUSCULES.items()}}
PLUSIEURS = "ей"  # what the third form puts after a singular word


def des_jeux(racine):
    """The games' catalogues in the tree `racine`: the shared one and each game's."""
    return [modele_de("console")] + [modele_de(j) for j in jeux.lire(racine)]


def catalogues(racine):
    """Every catalogue of the tree `racine`: each template, and where its English
    text is: "en" in the English PO file beside it, or "msgid" (the packages'
    template is English)."""
    return {**{pot: "en" for pot in des_jeux(racine)}, "console/web/po/page.pot": "en",
            "paquet/po/paquet.pot": "msgid", "paquet/documents/po/documents.pot": "en",
            "paquet/windows/po/windows.pot": "en"}


def intact(racine):
    """What stays as it is outside the games' texts: po4a's inline markup (B<...>,
    I<...>), roff's escapes, the programs' names (the manual pages' NAME lines are
    read by man's indexer) and file names."""
    noms = "|".join(re.escape(j) for j in jeux.lire(racine))
    return re.compile(r"[A-Z]<[^<>]*>|\\(?:\(..|\[[^]]*\]|[fn*](?:\(..|\[[^]]*\]|.)|.)"
                      rf"|\b(?:{noms})\b|\b[\w-]+\.(?:exe|txt)\b")


# The Windows languages in Cyrillic that NSIS has: its name, the LANGID. The
# pseudo-language takes the first that no language of the tree uses.
CYRILLIQUES = [("Russian", "0x0419"), ("Ukrainian", "0x0422"), ("Bulgarian", "0x0402"),
               ("Belarusian", "0x0423"), ("Macedonian", "0x042F"), ("Serbian", "0x0C1A")]


def lettres(texte):
    return "".join(LETTRES.get(c, c) for c in texte)


def translitterer(texte, intact=None):
    """The text in the pseudo-language: its Latin letters in Cyrillic, but what
    `intact` matches."""
    if intact is None:
        return lettres(texte)
    sortie, fin = [], 0
    for m in intact.finditer(texte):
        sortie += [lettres(texte[fin:m.start()]), m.group(0)]
        fin = m.end()
    return "".join(sortie + [lettres(texte[fin:])])


def forme(n):
    """The form Russian's rule gives a count."""
    return 0 if n % 10 == 1 and n % 100 != 11 else 1 if 2 <= n % 10 <= 4 and (n % 100 < 10 or n % 100 >= 20) else 2


def trois_formes(singulier, pluriel):
    """The three forms of a text with a count, from its two English ones."""
    mots, mots_pluriel = re.findall(r"[A-Za-z]+", singulier), re.findall(r"[A-Za-z]+", pluriel)
    if len(mots) != len(mots_pluriel):
        return [lettres(singulier), lettres(pluriel), lettres(pluriel)]
    paires = iter(zip(mots, mots_pluriel))

    def plusieurs(m):
        un, des = next(paires)
        return lettres(un) + PLUSIEURS if un != des else lettres(des)
    return [lettres(singulier), lettres(pluriel), re.sub(r"[A-Za-z]+", plusieurs, pluriel)]


def chaine_po(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def windows_libre(source):
    """The NSIS language and LANGID that no Windows PO file of the tree takes."""
    dossier = os.path.join(source, "paquet", "windows", "po")
    pris = set()
    for nom in os.listdir(dossier):
        if nom.endswith(".po"):
            pris |= {e["msgstr"][0] for e in catalogue.lire(os.path.join(dossier, nom))
                     if e.get("msgctxt") in ("langue_nsis", "langid")}
    pris |= {"French", "0x040C"}  # the template's own: French, the installer's first
    return next((n, l) for n, l in CYRILLIQUES if n not in pris and l not in pris)


def traduire(pot, anglais, source):
    """Each entry of a template, with its translation's forms."""
    modele = [e for e in catalogue.lire(os.path.join(source, pot)) if e["msgid"] or "msgctxt" in e]
    garder, catalogues_des_jeux = intact(source), des_jeux(source)
    if anglais == "msgid":
        return [(e, [translitterer(e["msgid"], garder)]) for e in modele]
    en = [e for e in catalogue.lire(os.path.join(source, os.path.dirname(pot), "en.po"))
          if e["msgid"] or "msgctxt" in e]
    par_cle = {(e.get("msgctxt"), e["msgid"]): e["msgstr"] for e in en}
    langue_nsis, langid = windows_libre(source)
    resultat = []
    for e in modele:
        formes = par_cle[(e.get("msgctxt"), e["msgid"])]
        nom = e.get("msgctxt")
        if pot in catalogues_des_jeux:
            formes = trois_formes(*formes) if "msgid_plural" in e else [lettres(formes[0])]
        elif nom == "langue_nsis":
            formes = [langue_nsis]
        elif nom == "langid":
            formes = [langid]
        elif nom == "lisezmoi":  # a name beyond ASCII, its extension the one Windows knows
            formes = [lettres(formes[0].removesuffix(".txt")) + ".txt"]
        else:
            formes = [translitterer(f, garder) for f in formes]
        resultat.append((e, formes))
    return resultat


def ecrire_po(chemin, entrees, code):
    lignes = ["# A pseudo-language of the tests, made by tests/e2e/pseudo_langue.py: never shipped.",
              'msgid ""', 'msgstr ""', '"Project-Id-Version: nim-allumettes\\n"', '"PO-Revision-Date: 2026-12-21 00:00+0000\\n"',
              '"Last-Translator: tests/e2e/pseudo_langue.py\\n"',
              f'"Language-Team: {NOM}\\n"', f'"Language: {code}\\n"', '"MIME-Version: 1.0\\n"',
              '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"',
              f'"Plural-Forms: {PLURIEL}\\n"', ""]
    for e, formes in entrees:
        drapeaux = sorted(e["flags"] - {"fuzzy", ""})
        if drapeaux:
            lignes.append("#, " + ", ".join(drapeaux))
        if "msgctxt" in e:
            lignes.append(f"msgctxt {chaine_po(e['msgctxt'])}")
        lignes.append(f"msgid {chaine_po(e['msgid'])}")
        if "msgid_plural" in e:
            lignes.append(f"msgid_plural {chaine_po(e['msgid_plural'])}")
            lignes += [f"msgstr[{i}] {chaine_po(f)}" for i, f in enumerate(formes)]
        else:
            lignes.append(f"msgstr {chaine_po(formes[0])}")
        lignes.append("")
    with open(chemin, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lignes))


def ajouter(copie, code=CODE):
    """Adds the language to a tree: its seven PO files and its line in LINGUAS."""
    for pot, anglais in catalogues(copie).items():
        ecrire_po(os.path.join(copie, os.path.dirname(pot), f"{code}.po"), traduire(pot, anglais, copie), code)
    with open(os.path.join(copie, "LINGUAS"), "a", encoding="utf-8") as f:
        f.write(f"{code}\n")


def copier(source, copie):
    """A copy of the tree, its builds, .git and installed modules left out."""
    shutil.rmtree(copie, ignore_errors=True)
    shutil.copytree(source, copie, symlinks=True,
                    ignore=shutil.ignore_patterns("build", ".git", "node_modules", "__pycache__"))
    return copie


def texte(copie, pot, nom, code=CODE):
    """A text of a catalogue in the language, by its msgctxt: its forms."""
    chemin = os.path.join(copie, os.path.dirname(pot), f"{code}.po")
    return next(e["msgstr"] for e in catalogue.lire(chemin) if e.get("msgctxt") == nom)


def main():
    source, copie = sys.argv[1:3]
    ajouter(copier(source, copie), *sys.argv[3:4])
    return 0


if __name__ == "__main__":
    sys.exit(main())

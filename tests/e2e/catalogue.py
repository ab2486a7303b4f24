#!/usr/bin/env python3
"""Checks the text catalogues: each PO file passes msgfmt --check, complete and with
nothing fuzzy; every text it names is used in its program's code, and every text
the code uses is in it (the build fails on the latter); and the compiler of the
catalogues refuses an English text that breaks the French one's shape.

usage: catalogue.py SOURCE_FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile

# Each catalogue and the folder of the code that uses it.
CATALOGUES = {"console/en.po": "console", "multiheap/en.po": "multiheap",
              "singleheap/en.po": "singleheap"}

ENTETE = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'

# Entries the compiler must refuse, and the fault it must name.
FAUTIFS = [
    ('msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr "matches"\n', "placeholders"),
    ('msgctxt "a"\nmsgid "{0} allumettes"\nmsgstr "{0} {1} matches"\n', "placeholders"),
    ('msgctxt "a"\nmsgid " \\n \\t Oui[1] Non[0]"\nmsgstr " \\n \\t Yes[2] No[0]"\n', "answer digits"),
    ('msgctxt "a"\nmsgid " \\n \\t texte "\nmsgstr "\\n \\t text "\n', "leading and trailing"),
    ('msgctxt "a"\nmsgid " \\n \\t texte \\n"\nmsgstr " \\n \\t text "\n', "leading and trailing"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr "t\xc3\xa9xt"\n', "ASCII"),
    ('msgctxt "a"\nmsgid "{0} texte"\nmsgstr "{0} {text"\n', "brace"),
    ('#, fuzzy\nmsgctxt "a"\nmsgid "texte"\nmsgstr "text"\n', "fuzzy"),
    ('msgctxt "a"\nmsgid "texte"\nmsgstr ""\n', "not translated"),
    ('msgid "texte"\nmsgstr "text"\n', "msgctxt"),
    ('msgctxt "a"\nmsgid "un"\nmsgstr "one"\n\nmsgctxt "a"\nmsgid "deux"\nmsgstr "two"\n', "twice"),
    ('msgctxt "question_a"\nmsgid "q"\nmsgstr "' + "q" * 200 + '"\n', "prompt buffer"),
]


def contextes(po):
    with open(po, encoding="utf-8") as f:
        return re.findall(r'^msgctxt "([a-z0-9_]+)"', f.read(), re.M)


def code(dossier):
    texte = ""
    for racine, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            if nom.endswith((".cpp", ".hpp")):
                with open(os.path.join(racine, nom), encoding="utf-8") as f:
                    texte += f.read()
    return texte


def main():
    source = sys.argv[1]
    compilateur = os.path.join(source, "console", "catalogue.py")
    echecs = []
    for po, dossier in CATALOGUES.items():
        chemin = os.path.join(source, po)
        fini = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, chemin],
                              capture_output=True, text=True)
        dit = fini.stderr.strip()
        if fini.returncode != 0 or not re.fullmatch(r"\d+ translated messages\.", dit):
            echecs.append(f"{po}: msgfmt: {dit}")
        with tempfile.TemporaryDirectory() as d:
            fini = subprocess.run([sys.executable, compilateur, chemin, "x", os.path.join(d, "t.hpp")],
                                  capture_output=True, text=True)
        if fini.returncode != 0:
            echecs.append(f"{po}: refused: {fini.stderr.strip()}")
        utilise = code(os.path.join(source, dossier))
        for nom in contextes(chemin):
            if not re.search(rf"\b(Texte|T)::{nom}\b", utilise):
                echecs.append(f"{po}: {nom} is used nowhere in {dossier}/")
    for entree, faute in FAUTIFS:
        with tempfile.TemporaryDirectory() as d:
            po = os.path.join(d, "faux.po")
            with open(po, "w", encoding="utf-8") as f:
                f.write(ENTETE + entree)
            fini = subprocess.run([sys.executable, compilateur, po, "x", os.path.join(d, "t.hpp")],
                                  capture_output=True, text=True)
        if fini.returncode != 1 or faute not in fini.stderr:
            echecs.append(f"accepted, or refused for another reason ({fini.stderr.strip()!r}): {entree!r}")
    for e in echecs:
        print(f"FAILED: {e}")
    print(f"{0 if echecs else 1} passed, {1 if echecs else 0} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

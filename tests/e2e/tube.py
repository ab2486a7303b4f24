#!/usr/bin/env python3
"""Plays a scripted game through a pipe and compares the output with its transcript.

usage: tube.py PROGRAM INPUT TRANSCRIPT [--marque | --latin-1]

The transcript is the in-process one: the screen command markers are removed,
since through a pipe "pause" and "CLS" write nothing. The program must end with
exit status 1, within a time bound. With --marque, the input starts with a UTF-8
byte order mark, as Windows editors save a file, and the transcript is the same.
With --latin-1, a translated fixture in its language's Latin-1 locale (which need
not be installed): the transcript in Latin-1, what it lacks spelled in ASCII.
"""
import os
import subprocess
import sys

from fixtures import MARQUE_UTF8, ecart, langue_du_cas, locale, par_tube

# What Latin-1 lacks of the translations' signs, as the program spells it.
HORS_LATIN_1 = {"\u2013": "-", "\u201e": '"', "\u201c": '"', "\u201d": '"', "\u2019": "'"}


def en_latin_1(transcript):
    texte = transcript.decode("utf-8")
    return "".join(HORS_LATIN_1.get(c, c) for c in texte).encode("latin-1")

os.environ["LC_ALL"] = "C"  # French, the C locale's, whatever the developer's; fixtures.locale for a fixture


def main():
    programme, entree, attendu = sys.argv[1:4]
    with open(entree, "rb") as f:
        script = (MARQUE_UTF8 if sys.argv[4:] == ["--marque"] else b"") + f.read()
    transcript = par_tube(attendu)
    cas = os.path.basename(entree)[:-len(".entree")]
    variables = locale(cas)
    if sys.argv[4:] == ["--latin-1"]:
        variables = dict(variables, LANG=f"{langue_du_cas(cas)}_XX.ISO-8859-1")
        transcript = en_latin_1(transcript)
    fini = subprocess.run([programme], input=script, stdout=subprocess.PIPE, timeout=60,
                          env=dict(os.environ, **variables))
    if fini.returncode != 1:
        print(f"exit status {fini.returncode}, expected 1")
        return 1
    if fini.stdout != transcript:
        print(f"output {ecart(fini.stdout, transcript, 80)}")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

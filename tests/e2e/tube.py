#!/usr/bin/env python3
"""Plays a scripted game through a pipe and compares the output with its transcript.

usage: tube.py PROGRAM INPUT TRANSCRIPT [--marque | --un-octet]

The transcript is the in-process one: the screen command markers are removed,
since through a pipe "pause" and "CLS" write nothing. The program must end with
exit status 1, within a time bound. With --marque, the input starts with a UTF-8
byte order mark, as Windows editors save a file, and the transcript is the same.
With --un-octet, a translated fixture in a locale of its language's single-byte
set (Latin-1, KOI8-R: see fixtures.JEU_D_UN_OCTET), which need not be installed:
the transcript in that set, what it lacks spelled in ASCII.
"""
import os
import subprocess
import sys

from tests.e2e.fixtures import (JEU_D_UN_OCTET, MARQUE_UTF8, ecart, en_jeu_d_un_octet, en_un_octet,
                      environnement_en_locale, langue_du_cas, locale, par_tube)


def main():
    programme, entree, attendu = sys.argv[1:4]
    with open(entree, "rb") as f:
        script = (MARQUE_UTF8 if sys.argv[4:] == ["--marque"] else b"") + f.read()
    transcript = par_tube(attendu)
    cas = os.path.basename(entree)[:-len(".entree")]
    variables = locale(cas)  # the C locale's French, or a translated fixture's language
    if sys.argv[4:] == ["--un-octet"]:
        code = langue_du_cas(cas)
        variables = en_jeu_d_un_octet(code)
        transcript = en_un_octet(transcript, JEU_D_UN_OCTET[code])
    fini = subprocess.run([programme], input=script, stdout=subprocess.PIPE, timeout=60,
                          env=environnement_en_locale(variables))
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

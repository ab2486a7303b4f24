#!/usr/bin/env python3
"""The scripted games that play outside the process, for tests/fixtures.cmake to
make their tests of: every pair NAME.entree, NAME.sortie of tests/fixtures/ but
those that au_hasard.txt names, whose dialogue depends on the generator's state.

usage: liste_fixtures.py               prints them, one PROGRAM/NAME a line
       liste_fixtures.py --navigateur  those of them that a person can type in a page
       liste_fixtures.py --traduites   those of them in a language of the list
"""
import glob
import os
import sys

from tests.e2e.fixtures import FIN_SAISIE, FIXTURES, langue_du_cas


def hors_hasard():
    with open(os.path.join(FIXTURES, "au_hasard.txt"), encoding="ascii") as f:
        au_hasard = {ligne.strip() for ligne in f if ligne.strip() and not ligne.startswith("#")}
    cas = (os.path.relpath(p, FIXTURES)[:-len(".entree")]
           for p in glob.glob(os.path.join(FIXTURES, "*", "*.entree")))
    return sorted(c for c in cas if c not in au_hasard)


def tapable(cas):
    """A game that a person can play in a page: lines of printable characters, and a
    transcript that does not end at the end of the input, which a page never has."""
    with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
        script = f.read()
    with open(os.path.join(FIXTURES, cas + ".sortie"), "rb") as f:
        transcript = f.read()
    # A translated fixture plays in a page of its own language (partie_en, partie_de
    # in navigateur.mjs): here, the French ones.
    return (all(32 <= c < 127 for c in script.replace(b"\n", b""))
            and FIN_SAISIE not in transcript[-200:] and langue_du_cas(cas) is None)


# Each option and the fixtures it keeps.
CHOIX = {(): lambda cas: True, ("--navigateur",): tapable, ("--traduites",): langue_du_cas}


def main():
    garder = CHOIX.get(tuple(sys.argv[1:]))
    if garder is None:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    print("\n".join(c for c in hors_hasard() if garder(c)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

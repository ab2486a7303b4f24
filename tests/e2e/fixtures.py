#!/usr/bin/env python3
"""The scripted games that play without the generator's state set: every pair
NAME.entree, NAME.sortie of tests/fixtures/ but those that au_hasard.txt names.

usage: fixtures.py               prints them, one PROGRAM/NAME a line
       fixtures.py --navigateur  those of them that a person can type in a page
"""
import glob
import os

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")


def hors_hasard():
    with open(os.path.join(FIXTURES, "au_hasard.txt"), encoding="ascii") as f:
        au_hasard = {ligne.strip() for ligne in f if ligne.strip() and not ligne.startswith("#")}
    cas = (os.path.relpath(p, FIXTURES)[:-len(".entree")]
           for p in glob.glob(os.path.join(FIXTURES, "*", "*.entree")))
    return sorted(c for c in cas if c not in au_hasard)


MARQUE_UTF8 = b"\xef\xbb\xbf"  # the byte order mark that Windows editors put at a file's head

FIN_SAISIE = b"\n \n \t FIN DE LA SAISIE : LE JEU S'ARRETE. \n"  # as a pipe shows it


# An English locale, through LANG, the variables before it empty.
ANGLAIS = {"LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": "", "LANG": "en_US.UTF-8"}


def locale(cas):
    """The locale variables a fixture's transcript is in: English for a NAME_en, the
    C locale's French for every other."""
    return ANGLAIS if cas.endswith("_en") else {"LC_ALL": "C"}


def tapable(cas):
    """A game that a person can play in a page: lines of printable characters, and a
    transcript that does not end at the end of the input, which a page never has."""
    with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
        script = f.read()
    with open(os.path.join(FIXTURES, cas + ".sortie"), "rb") as f:
        transcript = f.read()
    # The pages speak French only, for now: an English fixture plays everywhere else.
    return (all(32 <= c < 127 for c in script.replace(b"\n", b""))
            and FIN_SAISIE not in transcript[-200:] and not cas.endswith("_en"))


def sans_marques(transcript):
    """A transcript as a pipe shows it: through a pipe "pause" and "CLS" write nothing."""
    return transcript.replace(b"<pause>", b"").replace(b"<CLS>", b"")


def par_tube(chemin):
    """The transcript file at `chemin`, as a pipe shows it."""
    with open(chemin, "rb") as f:
        return sans_marques(f.read())


def ecart(recu, attendu, contexte=60):
    """Where two transcripts part, and a few bytes of each around it, for a report."""
    p = next((i for i, (a, b) in enumerate(zip(recu, attendu)) if a != b),
             min(len(recu), len(attendu)))
    return (f"differs at byte {p}\n  got:      {recu[max(0, p - contexte):p + contexte]!r}"
            f"\n  expected: {attendu[max(0, p - contexte):p + contexte]!r}")


if __name__ == "__main__":
    import sys
    cas = hors_hasard()
    if sys.argv[1:] == ["--navigateur"]:
        cas = [c for c in cas if tapable(c)]
    print("\n".join(cas))

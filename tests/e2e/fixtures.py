#!/usr/bin/env python3
"""The scripted games that play without the generator's state set: every pair
NAME.entree, NAME.sortie of tests/fixtures/ but those that au_hasard.txt names.

usage: fixtures.py   prints them, one PROGRAM/NAME a line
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


def ecart(recu, attendu, contexte=60):
    """Where two transcripts part, and a few bytes of each around it, for a report."""
    p = next((i for i, (a, b) in enumerate(zip(recu, attendu)) if a != b),
             min(len(recu), len(attendu)))
    return (f"differs at byte {p}\n  got:      {recu[max(0, p - contexte):p + contexte]!r}"
            f"\n  expected: {attendu[max(0, p - contexte):p + contexte]!r}")


if __name__ == "__main__":
    print("\n".join(hors_hasard()))

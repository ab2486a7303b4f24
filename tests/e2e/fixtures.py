#!/usr/bin/env python3
"""The scripted games that play without the generator's state set: every pair
NAME.entree, NAME.sortie of tests/fixtures/ but those that au_hasard.txt names.

usage: fixtures.py               prints them, one PROGRAM/NAME a line
       fixtures.py --navigateur  those of them that a person can type in a page
       fixtures.py --traduites   those of them in a language of the list
"""
import glob
import os
import sys

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")


def hors_hasard():
    with open(os.path.join(FIXTURES, "au_hasard.txt"), encoding="ascii") as f:
        au_hasard = {ligne.strip() for ligne in f if ligne.strip() and not ligne.startswith("#")}
    cas = (os.path.relpath(p, FIXTURES)[:-len(".entree")]
           for p in glob.glob(os.path.join(FIXTURES, "*", "*.entree")))
    return sorted(c for c in cas if c not in au_hasard)


MARQUE_UTF8 = b"\xef\xbb\xbf"  # the byte order mark that Windows editors put at a file's head

RACINE = os.path.dirname(os.path.dirname(FIXTURES))


def texte(nom, langue=None):
    """A text of the catalogue that both games share (console/po), as the games
    write it: French (its msgid), or its translation in `langue`."""
    sys.path.insert(0, os.path.join(RACINE, "console"))
    import catalogue
    chemin = os.path.join(RACINE, "console", "po", f"{langue}.po" if langue else "console.pot")
    entree = next(e for e in catalogue.lire(chemin) if e.get("msgctxt") == nom)
    return (entree["msgstr"][0] if langue else entree["msgid"]).encode()


FIN_SAISIE = texte("fin_saisie")  # as a pipe shows it


def langues(racine=RACINE):
    """The codes of the list of languages (LINGUAS), French aside."""
    with open(os.path.join(racine, "LINGUAS"), encoding="utf-8") as f:
        return [l.split("#")[0].strip() for l in f if l.split("#")[0].strip()]


def en_langue(code):
    """The locale variables of a language, through LANG, the variables before it empty."""
    return {"LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": "", "LANG": f"{code}.UTF-8"}


ANGLAIS = en_langue("en_US")


def langue_du_cas(cas):
    """The language of a fixture NAME_LL whose LL is in the list; None for French."""
    suffixe = cas.rsplit("_", 1)[-1] if "_" in cas else None
    return suffixe if suffixe in langues() else None


def locale(cas):
    """The locale variables a fixture's transcript is in: its language's for a NAME_LL,
    the C locale's French for every other."""
    code = langue_du_cas(cas)
    return en_langue(code) if code else {"LC_ALL": "C"}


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
    elif sys.argv[1:] == ["--traduites"]:
        cas = [c for c in cas if langue_du_cas(c)]
    print("\n".join(cas))

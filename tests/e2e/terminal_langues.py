#!/usr/bin/env python3
"""The games in the languages of the list, in a pseudo-terminal: under an
English, a German and a Russian locale (UTF-8, and KOI8-R converted), the game
and its key waits speak that language and no other, one key of its keyboard a
wait.

usage: terminal_langues.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_langues.py --liste
"""
import re
import sys

from tests.e2e.ecran import EFFACEMENT
from tests.e2e.fixtures import ANGLAIS, en_langue, en_un_octet, texte, textes
from tests.e2e.terminal_session import PARTIE_TRADUITE, Session, lancer, partie, question, verifier


def lignes_propres(langue, autre):
    """The lines of singleheap's texts and the shared ones in `langue` (None:
    French) that no text in `autre` holds: a sign, shown, that `langue` is spoken."""
    def lignes(code):
        return {l.strip() for catalogue in ("singleheap", "console")
                for formes in textes(code, catalogue).values() for f in formes
                for l in re.split(rb"\n|\{[0-9]+\}", f) if len(l.strip()) >= 8}
    autres = b"\n".join(lignes(autre))
    return {l for l in lignes(langue) if l not in autres}


def partie_traduite(singleheap, environnement, langue, touche=b"w", jeu="UTF-8"):
    """singleheap under the locale of `environnement`, whose character set is `jeu`:
    the game and its key waits speak `langue`, none of French or English but
    `langue`'s own, `touche` typed at each wait; returns what it showed."""
    s = Session(singleheap, environnement=environnement)
    invitation = en_un_octet(texte("invitation_pause", langue), jeu)
    partie(s, [(invitation, touche) if etape is None
               else (en_un_octet(question("singleheap", etape[0], langue), jeu), etape[1])
               for etape in PARTIE_TRADUITE])
    verifier(s.fermer() == 1, "the program did not end with status 1")
    for autre in {None, "en"} - {langue}:
        montrees = [l for l in lignes_propres(autre, langue) if l in s.lu]
        verifier(not montrees, f"{autre or 'fr'} under a {langue} locale: {montrees[:3]}")
    verifier(s.apres == s.avant, "the terminal settings changed")
    return s.lu


def partie_en_anglais(singleheap):
    """Under an English locale, the game and its key waits speak English."""
    lu = partie_traduite(singleheap, ANGLAIS, "en")
    verifier(lu.count(EFFACEMENT) == 2, "the screen was not cleared after each of the 2 moves")


# Translated games in the pseudo-terminal beside the English one: the language, the
# locale (its character set after the dot), and the key typed at each wait, a letter
# of that language's keyboard as the set writes it.
PARTIES_TRADUITES = {
    "partie en allemand": ("de", "de_DE.UTF-8", b"w"),
    "partie en russe": ("ru", "ru_RU.UTF-8", "\u0446".encode()),
    "partie en russe, KOI8-R": ("ru", "ru_RU.KOI8-R", "\u0446".encode("koi8_r")),
}


def partie_dans_sa_locale(singleheap, langue, locale, touche):
    """A translated game under its locale: its letters as they are in UTF-8, and in
    a single-byte set converted, never as UTF-8 bytes; one key of its keyboard a wait."""
    jeu = locale.split(".")[1]
    lu = partie_traduite(singleheap, dict(en_langue(langue), LANG=locale), langue, touche, jeu)
    # Its lines beyond ASCII: those the game showed are there in the locale's set.
    lettres = [l for l in lignes_propres(langue, None) if max(l) > 127 and en_un_octet(l, jeu) in lu]
    verifier(lettres, f"the letters of {langue} are not shown as {jeu} writes them")
    if jeu != "UTF-8":
        verifier(texte("question_config", langue, "singleheap").strip() not in lu,
                 f"a question in UTF-8 under {locale}")

def les_cas(programme, multiheap, singleheap):
    cas = {"partie en anglais": lambda: partie_en_anglais(singleheap)}
    for nom, (langue, locale, touche) in PARTIES_TRADUITES.items():
        cas[nom] = lambda la=langue, lo=locale, t=touche: partie_dans_sa_locale(singleheap, la, lo, t)
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

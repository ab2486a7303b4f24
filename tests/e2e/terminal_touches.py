#!/usr/bin/env python3
"""The key wait of the console layer in a pseudo-terminal, the pause program's:
one key a wait, the exact bytes around a key, a key typed between two waits,
keys split in time, Escape alone, in UTF-8, Latin-1, KOI8-R and the C locale,
and reports of the mouse, the focus and a key's release that are no key.

usage: terminal_touches.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_touches.py --liste
"""
import sys
import time

from tests.e2e.ecran import INVITATION, RAPPORTS
from tests.e2e.terminal_session import ATTENTE_ECHAPPEMENT, Session, finir_les_deux_pauses, lancer, verifier


def une_touche_a_la_fois(programme):
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    verifier(s.calme() == b"", "the program went on without a key")
    s.taper(b"x")
    s.attendre(b"B" + INVITATION)
    verifier(b"C" not in s.calme(), "one key went through both waits")
    s.taper(b"k")
    s.attendre(b"C")
    verifier(b"x" not in s.lu and b"k" not in s.lu, "the keys were echoed")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def octets_autour_de_la_touche(programme):
    """Exactly what the player sees around each key: the invitation, then, once the
    key is pressed, a line end before the next text (the terminal's CR LF)."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    s.taper(b"x")
    s.attendre(b"B" + INVITATION)
    s.taper(b"k")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    attendu = b"A" + INVITATION + b"\r\nB" + INVITATION + b"\r\nC\r\n"
    verifier(s.lu == attendu, f"the screen got {s.lu!r}, expected {attendu!r}")


def frappe_entre_deux_pauses(programme):
    """A key typed while the program is busy between two waits is dropped when the
    second one begins: it is no answer to it."""
    s = Session(programme, environnement={"NIM_ESSAI_ENTRE_LES_PAUSES_MS": "600"})
    s.attendre(b"A" + INVITATION)
    s.taper(b"x")
    time.sleep(0.2)  # the first wait is over, the second not begun
    s.taper(b"k")
    s.attendre(b"B" + INVITATION)
    verifier(b"C" not in s.calme(0.5), "a key typed before the second wait ended it")
    s.taper(b"z")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


# One key press whose bytes come apart, as over a slow link: its rest 100 ms later.
TOUCHES_EN_DEUX_TEMPS = [
    ("Up", b"\x1b", b"[A"),
    ("F5", b"\x1b[1", b"5~"),
    ("e accent aigu", b"\xc3", b"\xa9"),
    ("a 4-byte character", b"\xf0\x9f", b"\x98\x80"),
]


def une_touche_une_attente(programme, taper, delai=10.0, environnement=None):
    """At the first wait, `taper` sends one key: it ends that wait, within `delai`,
    and nothing of it ends the next one."""
    s = Session(programme, environnement=environnement)
    s.attendre(b"A" + INVITATION)
    taper(s)
    s.attendre(b"B" + INVITATION, delai=delai)
    s.calme(0.6)
    verifier(s.lu[s.position:] == b"", "the key ended the next wait too")
    s.taper(b"k")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def touche_en_deux_temps(programme, debut, reste):
    """The bytes of one key end one wait, however late the rest of them comes."""
    def taper(s):
        s.taper(debut)
        time.sleep(0.1)
        s.taper(reste)
    une_touche_une_attente(programme, taper)


def echap_seul(programme):
    """Escape pressed alone ends its wait once no sequence follows, and that one only."""
    une_touche_une_attente(programme, lambda s: s.taper(b"\x1b"), delai=2.0)


# Terminals of a single-byte set, as `screen` with defencoding iso8859-1 or koi8-r,
# or a Linux console in one of them, and keys of their language's keyboard. The
# locale need not be installed: the program takes its character set from its name.
UN_OCTET = {
    # Unshifted keys of a French keyboard in Latin-1, and Alt+a with an 8-bit Meta.
    "Latin-1": ("fr_FR.ISO-8859-1",
                [("e aigu", b"\xe9"), ("e grave", b"\xe8"), ("c cedille", b"\xe7"), ("a grave", b"\xe0"),
                 ("exposant deux", b"\xb2"), ("paragraphe", b"\xa7"), ("Meta a", b"\xe1")]),
    # Letters of a Russian keyboard in KOI8-R, each its one byte: Ъ is 0xff.
    "KOI8-R": ("ru_RU.KOI8-R",
               [(nom, lettre.encode("koi8_r")) for nom, lettre in
                (("i kratkoe", "\u0439"), ("io", "\u0451"), ("zhe", "\u0436"), ("ya", "\u044f"),
                 ("tverdyi znak majuscule", "\u042a"))]),
}
# The locales whose keys come in UTF-8: one that says so, and the C locale.
LOCALES_UTF8 = {"C.UTF-8": {"LC_ALL": "C.UTF-8"}, "C": {"LC_ALL": "C"}}


def touche_d_un_octet(programme, jeu, octet):
    """In a locale of a single-byte set a byte is a key at once, with no wait for a rest
    that a UTF-8 character would have; pressed at both waits, it ends both, one each."""
    locale, _ = UN_OCTET[jeu]
    s = Session(programme, environnement={"LC_ALL": None, "LC_CTYPE": None, "LANG": locale})
    s.attendre(b"A" + INVITATION)
    for suivant in (b"B" + INVITATION, b"C"):
        debut = time.monotonic()
        s.taper(octet)
        s.attendre(suivant)
        duree = time.monotonic() - debut
        verifier(duree < ATTENTE_ECHAPPEMENT,
                 f"{duree:.2f} s for a key: the wait took the byte for the start of a character")
        verifier(b"C" not in s.calme(0.6), "one key ended two waits")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def octet_seul_en_utf8(programme, environnement, octets):
    """Where keys come in UTF-8, bytes that make no character (a lead byte with no
    rest, a lone continuation byte) still end one wait, within the time given to
    the rest of a character."""
    une_touche_une_attente(programme, lambda s: s.taper(octets), delai=2.0,
                           environnement=environnement)


def octet_de_tete_coupe(programme, environnement, coupure):
    """A lead byte cut 0.1 s later by `coupure` (a key, another lead byte) is a key:
    neither dropped nor waited on for ever, the two end that wait together; and so
    at the next wait, which they end too."""
    s = Session(programme, environnement=environnement)
    s.attendre(b"A" + INVITATION)
    for suivant in (b"B" + INVITATION, b"C"):
        s.taper(b"\xe9")
        time.sleep(0.1)
        s.taper(coupure)
        s.attendre(suivant, delai=2.0)
        verifier(b"C" not in s.calme(0.6), "a lead byte and what cut it ended two waits")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def rapport_sans_touche(programme, evenements):
    """Reports of the mouse, the focus and a key's release end no wait."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    for evenement in evenements:
        s.taper(evenement)
        time.sleep(0.05)
    verifier(s.calme(0.6) == b"", "a report ended the wait")
    finir_les_deux_pauses(s)


def touche_kitty(programme):
    """A key of the kitty protocol, pressed then released: one wait."""
    def taper(s):
        s.taper(b"\x1b[97;1:1u")
        time.sleep(0.05)
        s.taper(b"\x1b[97;1:3u")
    une_touche_une_attente(programme, taper)

def les_cas(programme, multiheap, singleheap):
    cas = {
        "une touche a la fois": lambda: une_touche_a_la_fois(programme),
        "octets autour de la touche": lambda: octets_autour_de_la_touche(programme),
        "frappe entre deux pauses": lambda: frappe_entre_deux_pauses(programme),
        "Echap seul": lambda: echap_seul(programme),
        "pression et relachement kitty": lambda: touche_kitty(programme),
    }
    for nom, debut, reste in TOUCHES_EN_DEUX_TEMPS:
        cas[f"touche en deux temps: {nom}"] = (
            lambda d=debut, r=reste: touche_en_deux_temps(programme, d, r))
    for jeu, (_, octets) in UN_OCTET.items():
        for nom, octet in octets:
            cas[f"{jeu}: {nom}"] = lambda j=jeu, o=octet: touche_d_un_octet(programme, j, o)
    for locale, env in LOCALES_UTF8.items():
        cas[f"{locale}: e aigu"] = lambda e=env: une_touche_une_attente(
            programme, lambda s: s.taper("\u00e9".encode()), environnement=e)
        for nom, octets in (("octet de tete seul", b"\xe9"), ("octet de continuation seul", b"\xa9")):
            cas[f"{locale}: {nom}"] = lambda e=env, o=octets: octet_seul_en_utf8(programme, e, o)
        for nom, coupure in (("octet de tete puis 2", b"2"), ("deux octets de tete", b"\xe9")):
            cas[f"{locale}: {nom}"] = lambda e=env, c=coupure: octet_de_tete_coupe(programme, e, c)
    for nom, evenements in RAPPORTS:
        cas[f"rapport: {nom}"] = lambda e=evenements: rapport_sans_touche(programme, e)
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

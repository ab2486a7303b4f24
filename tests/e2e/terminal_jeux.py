#!/usr/bin/env python3
"""The games at their key waits in a pseudo-terminal: one key a wait through a
long game, type-ahead dropped before an invitation, the screen cleared in
display mode 0 and never in mode 1 (nor where TERM cannot clear), every wait and
question still waiting on an input left non-blocking, and Ctrl-C during one of
their waits.

usage: terminal_jeux.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_jeux.py --liste
"""
import os
import signal
import sys
import time

from tests.e2e.ecran import EFFACEMENT, INVITATION
from tests.e2e.fixtures import composer, texte
from tests.e2e.terminal_session import ATTENTE_ECHAPPEMENT, LONGUES_PARTIES, Session, lancer, partie, question, verifier


TERMINAUX_SANS_EFFACEMENT = (None, "", "dumb", "emacs")


def pauses_et_effacements_a_une_touche(singleheap, term="xterm"):
    """Display mode 0: one key per wait, type-ahead dropped, the screen cleared;
    on a terminal that cannot clear (`term` dumb, or None: TERM unset), not a
    single escape byte."""
    s = Session(singleheap, environnement={"TERM": term})
    coup = question("singleheap", "question_retrait")
    partie(s, [
        (question("singleheap", "question_affichage"), b"0\n"),
        (question("singleheap", "question_config"), b"1\n"),
        (question("singleheap", "question_regle"), b"1\n"),
        (question("singleheap", "question_premier"), b"1\n"),
        (coup, b"3\n"),
        (INVITATION, b"w"),       # the player's move
        (INVITATION, b"#"),       # the machine is about to play
        # A key for the machine's move, and a stop typed ahead while the board is shown.
        (INVITATION, b"w0\n"),
        (coup, b"1\n"),
        (INVITATION, b"w"),
        (INVITATION, b"#"),
        (INVITATION, b"w"),
        (coup, b"0\n"),
        (question("singleheap", "question_rejouer"), b"0\n"),
        (question("singleheap", "question_recommencer"), b"0\n"),
    ])
    verifier(s.fermer() == 1, "the program did not end with status 1")
    # The move of 1 (one line, its singular), shown once: the typed-ahead 0 did not stop it.
    un = composer(texte("coup_joueur_retrait", catalogue="singleheap"), 1).strip()
    verifier(s.lu.count(un) == 1, "the typed-ahead stop was taken")
    interruption = texte("interruption", catalogue="singleheap").strip()
    verifier(s.lu.count(interruption) == 1, "the game was not stopped once")
    if term in TERMINAUX_SANS_EFFACEMENT:
        verifier(b"\x1b" not in s.lu, f"an escape byte on a terminal {term!r}")
    else:
        verifier(s.lu.count(EFFACEMENT) == 4, "the screen was not cleared after each of the 4 moves")
    verifier(b"w" not in s.lu and b"#" not in s.lu, "the keys were echoed")
    verifier(s.apres == s.avant, "the terminal settings changed")


def jamais_d_effacement_en_mode_1(multiheap, non_bloquant=False):
    """Display mode 1; with `non_bloquant`, on a terminal left in O_NONBLOCK, where
    every question and every key wait must still wait."""
    s = Session(multiheap, non_bloquant=non_bloquant)
    premier, coup, rejouer = (question("multiheap", nom) for nom in (
        "question_premier", "question_nombre", "question_rejouer"))
    partie(s, [
        (question("multiheap", "question_affichage"), b"1\n"),
        (question("multiheap", "question_config"), b"1\n"),
        (question("multiheap", "question_dernier"), b"1\n"),
        (premier, b"2\n"),
        (INVITATION, b"w"),
        (INVITATION, b"w"),
        (coup, b"0\n"),
        (rejouer, b"1\n"),
        (premier, b"1\n"),
        (coup, b"0\n"),
        (rejouer, b"0\n"),
        (question("multiheap", "question_recommencer"), b"0\n"),
    ])
    verifier(s.fermer() == 1, "the program did not end with status 1")
    verifier(b"\x1b[" not in s.lu, "the screen was cleared in mode 1")
    verifier(b"*" * 94 in s.lu, "no separator before the replay")
    verifier(s.apres == s.avant, "the terminal settings changed")


def ctrl_c_pendant_une_pause_du_jeu(multiheap):
    s = Session(multiheap)
    partie(s, [
        (question("multiheap", "question_affichage"), b"0\n"),
        (question("multiheap", "question_config"), b"1\n"),
        (question("multiheap", "question_dernier"), b"2\n"),
        (question("multiheap", "question_premier"), b"2\n"),
        (INVITATION, b"\x03"),
    ])
    verifier(s.fermer() == 128 + signal.SIGINT, "Ctrl-C did not end the program")
    s.tue_par(signal.SIGINT)
    verifier(s.apres == s.avant, "the terminal settings changed")


# One key press each: a byte, an escape sequence, a UTF-8 character, a paste.
TOUCHES = [
    ("Up", b"\x1b[A"),
    ("F5", b"\x1b[15~"),
    ("Ctrl-Right", b"\x1b[1;5C"),
    ("e accent aigu", "\u00e9".encode()),
    ("a 4-byte character", "\U0001F600".encode()),
    ("a lone Escape", b"\x1b"),
    ("abc in one write", b"abc"),
]


# The questions of a move, each game's, the answer 0 of which stops the game.
QUESTIONS_DU_COUP = tuple(question(jeu, nom) for jeu, nom in (
    ("singleheap", "question_retrait"), ("singleheap", "question_ajout"),
    ("multiheap", "question_nombre"), ("multiheap", "question_paquet")))


def jusqu_a_la_pause(s):
    """Answers 1 at every move question until a key wait shows, and checks it blocks."""
    while True:
        recu = s.calme(0.3)
        if recu.endswith(QUESTIONS_DU_COUP):
            s.taper(b"1\n")
            continue
        verifier(recu.endswith(INVITATION), f"neither a wait nor a question: {recu[-80:]!r}")
        return


def une_touche_une_pause(jeu, chemin):
    """Each key of the table ends exactly one wait, and the next wait still blocks."""
    s = Session(chemin)
    partie(s, LONGUES_PARTIES[jeu])
    jusqu_a_la_pause(s)
    for nom, touche in TOUCHES:
        # At the player's move: the key must leave the notice of the machine's move waiting.
        # Escape alone ends its wait only once no sequence can follow it any more.
        s.taper(touche)
        recu = s.calme(0.3 + (ATTENTE_ECHAPPEMENT if touche == b"\x1b" else 0))
        verifier(recu.count(INVITATION) == 1 and recu.endswith(INVITATION),
                 f"{nom}: {recu.count(INVITATION)} waits shown after one key, then {recu[-60:]!r}")
        s.taper(b"w")
        jusqu_a_la_pause(s)
        s.taper(b"w")
        jusqu_a_la_pause(s)
    # A key split in two writes a few milliseconds apart, as a remote link may send it.
    s.taper(b"\x1b[")
    time.sleep(0.005)
    s.taper(b"1;5C")
    recu = s.calme(0.3)
    verifier(recu.count(INVITATION) == 1, "a key sent in two writes ended two waits")
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


def frappe_avant_l_invitation(singleheap):
    """Keys typed with the answer, before the invitation shows, do not end the wait.

    The terminal hands the answer's line to the program alone: the line after it
    is still queued when the wait begins.
    """
    s = Session(singleheap)
    partie(s, LONGUES_PARTIES["singleheap"])
    s.attendre(question("singleheap", "question_retrait"))
    s.taper(b"1\nx\n")
    s.attendre(INVITATION)
    verifier(s.calme(0.5) == b"", "a key typed before the invitation ended the wait")
    s.taper(b"k")
    s.attendre(texte("machine_joue", catalogue="singleheap").strip())
    s.attendre(INVITATION)
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")

def les_cas(programme, multiheap, singleheap):
    cas = {
        "singleheap en mode 0": lambda: pauses_et_effacements_a_une_touche(singleheap),
        "multiheap en mode 1": lambda: jamais_d_effacement_en_mode_1(multiheap),
        "entree non bloquante": lambda: jamais_d_effacement_en_mode_1(multiheap, True),
        "Ctrl-C dans une pause de multiheap": lambda: ctrl_c_pendant_une_pause_du_jeu(multiheap),
        "une touche, une pause: singleheap": lambda: une_touche_une_pause("singleheap", singleheap),
        "une touche, une pause: multiheap": lambda: une_touche_une_pause("multiheap", multiheap),
        "frappe avant l'invitation": lambda: frappe_avant_l_invitation(singleheap),
    }
    for term in TERMINAUX_SANS_EFFACEMENT:
        cas[f"singleheap en mode 0, TERM {'absent' if term is None else term or 'vide'}"] = (
            lambda t=term: pauses_et_effacements_a_une_touche(singleheap, t))
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

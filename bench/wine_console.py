#!/usr/bin/env python3
"""Times a scripted multiheap game in a Wine console, every key wait answered at once.

usage: python3 -m bench.wine_console MULTIHEAP_EXE [REPETITIONS]   (from the top of the tree)

Twenty heaps of one match, the player first: ten rounds of three key waits. Each
invitation is answered with a key as soon as it shows, each question with its
answer, and the run is timed from the start of the program to its end. Each answer
and key goes 0.2 s after its text shows, in both builds alike (Wine's console
handles a key sent sooner as typed ahead). Whatever
invitation the program's "pause" shows is answered, so builds that differ in
how they wait are timed alike. Prints the median in seconds.
"""
import os
import pty
import select
import statistics
import sys
import tempfile
import time

from tests.e2e.fixtures import LOCALE_C, environnement_en_locale, texte  # the catalogue's texts, the locale
# The one place a Wine prefix is booted, and the questions as its console shows them.
from tests.e2e.wine import multiheap, preparer_prefixe

REPONSES = [(multiheap("question_affichage"), b"1\r"), (multiheap("question_config"), b"2\r"),
            (multiheap("question_paquets"), b"20\r")]
REPONSES += [(multiheap("question_taille"), b"1\r")] * 20
REPONSES += [(multiheap("question_dernier"), b"1\r"), (multiheap("question_premier"), b"1\r")]
COUPS = (multiheap("question_nombre"), multiheap("question_paquet"))
INVITATIONS = (texte("invitation_pause"), texte("invitation_pause", "en"))
PAUSE_AVANT_TOUCHE = 0.2
FIN = [multiheap("question_rejouer"), multiheap("question_recommencer")]


def une_partie(exe, env):
    debut = time.perf_counter()
    pid, maitre = pty.fork()
    if pid == 0:
        os.execvpe("wine", ["wine", exe], env)
    lu, position, etape, fins = b"", 0, 0, 0
    while True:
        prets, _, _ = select.select([maitre], [], [], 60)
        if not prets:
            raise SystemExit(f"the game stalled at step {etape}: {lu[-400:]!r}")
        try:
            lu += os.read(maitre, 65536)
        except OSError:
            break
        while True:
            attendus = []
            if etape < len(REPONSES):
                attendus.append((REPONSES[etape][0], REPONSES[etape][1], "etape"))
            else:
                attendus += [(c, b"1\r", "coup") for c in COUPS] + [(i, b"x", "pause") for i in INVITATIONS]
                attendus.append((FIN[min(fins, 1)], b"0\r", "fin"))
            trouves = [(lu.find(m, position), m, r, t) for m, r, t in attendus]
            trouves = [t for t in trouves if t[0] >= 0]
            if not trouves:
                break
            p, motif, reponse, sorte = min(trouves)
            position = p + len(motif)
            etape += sorte == "etape"
            fins += sorte == "fin"
            # Wine's console takes a key sent at once after the text as typed ahead.
            time.sleep(PAUSE_AVANT_TOUCHE)
            os.write(maitre, reponse)
    _, statut = os.waitpid(pid, 0)
    os.close(maitre)
    duree = time.perf_counter() - debut
    # A game that ended before its last question, or otherwise than the player's
    # quitting does (status 1), is no time of a game.
    statut = os.waitstatus_to_exitcode(statut)
    if fins < len(FIN) or statut != 1:
        raise SystemExit(f"the game did not play to its end: status {statut}, step {etape}, {fins} of its"
                         f" {len(FIN)} last questions answered: {lu[-400:]!r}")
    return duree


def main():
    exe = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory() as prefixe:
        env = environnement_en_locale(dict(LOCALE_C, WINEDEBUG="-all", WINEPREFIX=prefixe))
        preparer_prefixe(env)
        temps = [une_partie(exe, env) for _ in range(repetitions)]
    print(f"{exe}: median {statistics.median(temps):.2f} s over {repetitions} games "
          f"({', '.join(f'{t:.2f}' for t in temps)})")


if __name__ == "__main__":
    main()

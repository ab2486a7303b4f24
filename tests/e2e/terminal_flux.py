#!/usr/bin/env python3
"""Odd streams and terminal modes in a pseudo-terminal: the pause program with
its output a full pipe that nobody reads and a file at its size limit; the games
with one stream a file and the other the terminal ("pause" and "CLS" each asking
its own stream), on a terminal in non-canonical mode with MIN 0, and with their
input the terminal open for writing only.

usage: terminal_flux.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_flux.py --liste
"""
import fcntl
import os
import signal
import sys
import tempfile
import termios
import time

from tests.e2e.ecran import EFFACEMENT, INVITATION, Ecran
from tests.e2e.fixtures import FIN_SAISIE
from tests.e2e.terminal_session import PARTIE_TRADUITE, Session, lancer, partie, question, sans_boucle, verifier


def sortie_bloquee(programme):
    """Standard output a full pipe that nobody reads: the invitation cannot be
    written, yet SIGTERM ends the wait at once, the terminal restored."""
    lecteur, ecrivain = os.pipe()
    fcntl.fcntl(ecrivain, fcntl.F_SETPIPE_SZ, 4096)
    os.write(ecrivain, b"." * 4095)  # room for the "A" before the wait, not for the invitation
    s = Session(programme, sortie=ecrivain)
    try:
        fin = time.monotonic() + 10
        while s.reglages()[3] & termios.ICANON and time.monotonic() < fin:
            time.sleep(0.05)
        verifier(not s.reglages()[3] & termios.ICANON, "the wait did not begin")
        time.sleep(0.2)
        os.kill(s.pid, signal.SIGTERM)
        statut = s.fermer(delai=3)
    finally:
        os.close(lecteur)
        os.close(ecrivain)
    verifier(statut == 128 + signal.SIGTERM, f"exit status {statut}, expected SIGTERM")
    s.tue_par(signal.SIGTERM)
    verifier(s.apres == s.avant, "the terminal settings changed")


# Runs the program given last with the size a file may grow to limited to the first
# argument, SIGXFSZ ignored: a write past it fails (EFBIG) instead of killing.
LIMITE_DE_FICHIER = ("import os, resource, signal, sys\n"
                     "resource.setrlimit(resource.RLIMIT_FSIZE, (int(sys.argv[1]),) * 2)\n"
                     "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
                     "os.execv(sys.argv[2], sys.argv[2:])\n")


def invitation_hors_limite(programme):
    """Standard output a file that may hold only the "A" written before the wait:
    the invitation's write fails for good, and the wait still takes its key; the
    program then ends, its output gone, with the status 1 of a closed output."""
    with tempfile.TemporaryDirectory() as dossier:
        chemin = os.path.join(dossier, "sortie")
        fd = os.open(chemin, os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            s = Session(programme, sortie=fd,
                        prefixe=(sys.executable, "-c", LIMITE_DE_FICHIER, "1"))
        finally:
            os.close(fd)
        fin = time.monotonic() + 10
        while s.reglages()[3] & termios.ICANON and time.monotonic() < fin:
            time.sleep(0.02)
        verifier(not s.reglages()[3] & termios.ICANON, "the wait did not begin")
        verifier(s.calme(0.3) == b"", "the invitation went to the terminal")
        verifier(not s.reglages()[3] & termios.ICANON, "the wait ended without a key")
        s.taper(b"x")
        statut = s.fermer(delai=3)
        with open(chemin, "rb") as f:
            verifier(f.read() == b"A", "the file does not hold just the A")
    verifier(statut == 1, f"exit status {statut}, expected 1")
    verifier(s.apres == s.avant, "the terminal settings changed")


def lecture_min_0(singleheap, temps):
    """A terminal left in non-canonical mode with MIN 0: an empty read is not the
    end of input; the question waits without spinning, and a hang-up ends it."""
    def reglage(t):
        t[3] &= ~termios.ICANON
        t[6][termios.VMIN] = 0
        t[6][termios.VTIME] = temps
    s = Session(singleheap, reglages=reglage, ignores=(signal.SIGHUP,))
    s.attendre(question("singleheap", "question_affichage"))
    sans_boucle(s.pid, 1.2)  # a player who takes more than TIME to answer
    verifier(FIN_SAISIE.strip() not in s.calme(0.1), "an empty read ended the game")
    s.taper(b"1\n")
    s.attendre(question("singleheap", "question_config"))
    s.raccrocher()
    verifier(s.fermer(delai=3) == 1, "the hang-up did not end the game with status 1")


def entree_en_ecriture_seule(singleheap):
    """Standard input a terminal open for writing only (0>/dev/tty): the first read
    fails, and that is the end of input at once, as for any other."""
    s = Session(singleheap, entree_en_ecriture=True)
    s.attendre(question("singleheap", "question_affichage"))
    s.attendre(FIN_SAISIE.strip(), delai=3)  # the terminal shows each line end as CR LF
    statut = s.fermer(delai=3)
    verifier(statut == 1, f"exit status {statut}, expected 1 as at any end of input")
    verifier(s.apres == s.avant, "the terminal settings changed")


class Fichier(Ecran):
    """What a program writes to a regular file, read as it comes, and its keys typed
    at the terminal of `session`. A file has no end to wait on: it is read again
    until the delay is over."""

    def __init__(self, chemin, session):
        super().__init__(os.open(chemin, os.O_RDONLY))
        self.session = session

    def lire(self, delai):
        fin = time.monotonic() + delai
        while True:
            morceau = os.read(self.maitre, 65536)
            self.lu += morceau
            if time.monotonic() >= fin:
                return
            if not morceau:
                time.sleep(0.01)

    def taper(self, octets):
        self.session.taper(octets)

    def fermer(self):
        os.close(self.maitre)


def un_flux_dans_un_fichier(singleheap, flux):
    """A game in display mode 0 with one stream a file, the other the terminal:
    standard output with `flux` "sortie" (singleheap > partie.txt), standard input
    with "entree" (singleheap < reponses.txt). Each screen command asks its own
    stream: "pause" waits for a key where standard input is the terminal, whatever
    the output is, and "CLS" clears where standard output is, whatever the input
    is; not one escape byte goes into a file."""
    etapes = [(INVITATION, b"w") if etape is None else (question("singleheap", etape[0]), etape[1])
              for etape in PARTIE_TRADUITE]
    with tempfile.TemporaryDirectory() as dossier:
        chemin = os.path.join(dossier, flux)
        if flux == "entree":
            with open(chemin, "wb") as f:
                f.write(b"".join(etape[1] for etape in PARTIE_TRADUITE if etape is not None))
        # As a shell opens them: `<` for reading, `>` for writing.
        fd = os.open(chemin, os.O_RDONLY if flux == "entree" else os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            s = Session(singleheap, **{flux: fd})
        finally:
            os.close(fd)
        if flux == "sortie":
            ecran = Fichier(chemin, s)
            try:
                partie(ecran, etapes)  # each wait waits for its key, typed at the terminal
                verifier(s.fermer() == 1, "the program did not end with status 1")
                ecran.lire(0)
            finally:
                ecran.fermer()
            verifier(b"\x1b" not in ecran.lu, "escape bytes in the file that holds the output")
            verifier(ecran.lu.count(INVITATION) == 3, "not the 3 waits in the file")
        else:
            s.attendre(etapes[-1][0])
            verifier(s.fermer() == 1, "the program did not end with status 1")
            effacements = s.lu.count(EFFACEMENT)
            verifier(effacements == 2,
                     f"the screen was cleared {effacements} times, not after each of the 2 moves")
            verifier(INVITATION not in s.lu, "a key wait with the answers read from a file")
    verifier(s.apres == s.avant, "the terminal settings changed")

def les_cas(programme, multiheap, singleheap):
    cas = {
        "sortie bloquee pendant l'invitation": lambda: sortie_bloquee(programme),
        "invitation au-dela de la taille permise": lambda: invitation_hors_limite(programme),
        "MIN 0 TIME 0": lambda: lecture_min_0(singleheap, 0),
        "MIN 0 TIME 5": lambda: lecture_min_0(singleheap, 5),
        "entree ouverte en ecriture": lambda: entree_en_ecriture_seule(singleheap),
    }
    for flux in ("sortie", "entree"):
        cas[f"{flux} dans un fichier, l'autre flux au terminal"] = (
            lambda f=flux: un_flux_dans_un_fichier(singleheap, f))
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

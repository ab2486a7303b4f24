#!/usr/bin/env python3
"""Signals that end the pause program at a key wait: Ctrl-C, SIGTERM, SIGHUP and
every other whose default action ends a program, each killing it by that very
signal as its shell sees it, the terminal restored; Ctrl-C started ignored, which
stays so; and the program as the first process of a PID namespace, where the
system ignores a signal's default action.

usage: terminal_signaux.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_signaux.py --liste
"""
import os
import signal
import subprocess
import sys
import time

from tests.e2e.ecran import INVITATION
from tests.e2e.terminal_session import SAUT, Session, finir_les_deux_pauses, lancer, sans_boucle, verifier


def signal_pendant_la_pause(programme, envoyer, numero):
    """A signal that ends the program, at a wait: the terminal restored, the program
    dies of that very signal, as its shell must see it."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    envoyer(s)
    statut = s.fermer()
    verifier(statut == 128 + numero, f"exit status {statut}, expected signal {numero}")
    s.tue_par(numero)
    verifier(s.apres == s.avant, "the terminal settings changed")


def ctrl_c_ignore(programme):
    """Started with SIGINT ignored (as a job without job control): it stays ignored."""
    s = Session(programme, ignores=(signal.SIGINT,))
    s.attendre(b"A" + INVITATION)
    s.taper(b"\x03")
    verifier(s.calme() == b"", "an ignored Ctrl-C ended the key wait")
    finir_les_deux_pauses(s)


# Every signal whose default action ends the program, as kill sends it.
SIGNAUX_FATALS = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                  signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGPWR,
                  signal.SIGQUIT, signal.SIGABRT, signal.SIGSYS, signal.SIGPIPE,
                  signal.SIGSEGV, signal.SIGIO, signal.SIGRTMIN + 1, signal.SIGRTMAX]


def signal_fatal(programme, numero):
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    os.kill(s.pid, numero)
    statut = s.fermer()
    verifier(statut == 128 + numero, f"exit status {statut}, expected signal {numero}")
    s.tue_par(numero)
    verifier(s.apres == s.avant, "the terminal settings changed")


UNSHARE = ["unshare", "--pid", "--fork", "--kill-child"]
UNSHARE_SANS_ROOT = ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--kill-child"]


def espace_de_pid():
    """The command that starts a program as the first process of a new PID
    namespace, as a container without an init does; None where neither works."""
    for prefixe in (UNSHARE, UNSHARE_SANS_ROOT):
        try:
            if subprocess.run(prefixe + ["true"], capture_output=True, timeout=10).returncode == 0:
                return prefixe
        except (OSError, subprocess.TimeoutExpired):
            pass
    return None


def enfant(pid, delai=10.0):
    """The first child of a process: the program that `unshare --fork` started."""
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                enfants = f.read().split()
        except FileNotFoundError:
            enfants = []
        if enfants:
            return int(enfants[0])
        time.sleep(0.02)
    raise AssertionError("unshare started no program")


def premier_processus(programme, envoyer, numero):
    """The program is PID 1 of its namespace, where the system ignores a signal's
    default action: a fatal signal at a wait still ends it, with 128 + the signal
    as its status and the terminal restored, and never makes it spin."""
    prefixe = espace_de_pid()
    if prefixe is None:
        print("skipped: no PID namespace can be made here (unshare --pid failed)")
        return SAUT
    s = Session(programme, prefixe=prefixe)
    s.attendre(b"A" + INVITATION)
    jeu = enfant(s.pid)
    envoyer(s, jeu)
    sans_boucle(jeu)
    statut = s.fermer(delai=3)
    verifier(statut == 128 + numero, f"exit status {statut}, expected {128 + numero}")
    verifier(s.apres == s.avant, "the terminal settings changed")
    return 0

def les_cas(programme, multiheap, singleheap):
    cas = {
        "Ctrl-C": lambda: signal_pendant_la_pause(
            programme, lambda s: s.taper(b"\x03"), signal.SIGINT),
        "SIGTERM": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM),
        "SIGHUP": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGHUP), signal.SIGHUP),
        "Ctrl-C ignore au lancement": lambda: ctrl_c_ignore(programme),
        "premier processus: SIGTERM": lambda: premier_processus(
            programme, lambda s, jeu: os.kill(jeu, signal.SIGTERM), signal.SIGTERM),
        "premier processus: Ctrl-C": lambda: premier_processus(
            programme, lambda s, jeu: s.taper(b"\x03"), signal.SIGINT),
    }
    for numero in SIGNAUX_FATALS:
        nom = signal.Signals(numero).name if numero in signal.Signals.__members__.values() else numero
        cas[f"signal {nom}"] = lambda n=numero: signal_fatal(programme, n)
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

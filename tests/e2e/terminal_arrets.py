#!/usr/bin/env python3
"""Job control at the pause program's key wait: Ctrl-Z then fg (twice at one
wait), SIGSTOP then fg (with SIGCONT started ignored or blocked), a stop at every
moment around a key, kill %1 and bg on a stopped job, a continue with no stop,
stop signals started ignored or blocked; and where the system discards stops: in
a session of its own, leading its terminal's session, in an orphaned group in
the background.

usage: terminal_arrets.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_arrets.py --liste
"""
import ctypes
import fcntl
import os
import pty
import signal
import subprocess
import sys
import termios
import time

from tests.e2e.ecran import INVITATION, Ecran
from tests.e2e.terminal_session import (Session, attendre_reglages, finir_les_deux_pauses, lancer, nom_du_signal,
                              sans_boucle, verifier)


def suspension_puis_reprise(programme, par_sigstop=False, sigcont=None, fois=1):
    """Ctrl-Z at a wait, then fg: the settings are restored while stopped, then the
    wait comes back to its mode and shows its invitation again; `fois` times at the
    same wait. With `par_sigstop`, SIGSTOP, which the wait cannot catch, and a shell
    that puts its own settings back at the stop, as bash does: the same after fg.
    With `sigcont` ("ignores" or "bloques"), SIGCONT starts so, which changes
    nothing of that."""
    heritage = {sigcont: (signal.SIGCONT,)} if sigcont else {}
    s = Session(programme, remet_ses_reglages=par_sigstop, **heritage)
    s.attendre(b"A" + INVITATION)
    en_attente = s.reglages()
    verifier(not en_attente[3] & (termios.ICANON | termios.ECHO), "no key-wait mode")
    for arret in range(1, fois + 1):
        if par_sigstop:
            os.kill(s.pid, signal.SIGSTOP)
        else:
            s.taper(b"\x1a")
        s.arret()
        verifier(s.reglages() == s.avant,
                 f"stop {arret}: the settings were not restored while stopped")
        s.commander(b"f")
        verifier(attendre_reglages(s, en_attente),
                 f"stop {arret}: the key wait did not resume in its mode")
        s.attendre(b"\n" + INVITATION)
        verifier(s.calme() == b"", "the program went on after the continue without a key")
    finir_les_deux_pauses(s)


def appuyer_jusqu_a(s, motif, essais=20):
    """Waits for `motif`, pressing a key each half second it does not come: a key
    sent while the program is stopped, or before its invitation shows, is dropped."""
    for _ in range(essais):
        try:
            s.attendre(motif, delai=0.5)
            return
        except AssertionError:
            s.taper(b"k")
    s.attendre(motif, delai=0.5)


# Delays in seconds between the key that ends a wait and a SIGTSTP: the signal
# lands in the wait, as it ends, just after it, or at the next wait.
DELAIS_ARRET = [0, 0.00002, 0.00005, 0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005]


def arret_au_moment_de_la_touche(programme, delai):
    """Ctrl-Z `delai` seconds after the key, then fg: the settings come back. One case
    a delay, so that the delays run side by side."""
    for essai in range(4):
        s = Session(programme)
        s.attendre(b"A" + INVITATION)
        s.taper(b"x")
        fin = time.perf_counter() + delai
        while time.perf_counter() < fin:
            pass
        os.kill(s.pid, signal.SIGTSTP)
        s.arret()
        s.commander(b"f")
        appuyer_jusqu_a(s, b"B" + INVITATION)
        appuyer_jusqu_a(s, b"C")
        statut = s.fermer()
        verifier(statut == 0, f"delay {delai}, try {essai}: exit status {statut}")
        verifier(s.apres == s.avant,
                 f"delay {delai}, try {essai}: the terminal stayed in the key-wait mode")


def arrete_a_la_premiere_attente(programme, **options):
    """The program stopped by Ctrl-Z at its first wait, its shell waiting for an order
    (Session's `options` given)."""
    s = Session(programme, **options)
    s.attendre(b"A" + INVITATION)
    s.taper(b"\x1a")
    s.arret()
    return s


def tuer_un_travail_arrete(programme):
    """kill %1 on a job stopped at a wait: SIGTERM then SIGCONT, from the background."""
    s = arrete_a_la_premiere_attente(programme)
    s.commander(b"t")
    statut = s.fermer(delai=3)
    verifier(statut == 128 + signal.SIGTERM, f"exit status {statut}, expected SIGTERM")
    s.tue_par(signal.SIGTERM)
    verifier(s.apres == s.avant, "the terminal settings changed")


def reprise_en_arriere_plan(programme):
    """bg on a job stopped at a wait: it stops again, as a read there would; fg resumes."""
    s = arrete_a_la_premiere_attente(programme)
    s.commander(b"b")
    s.arret()
    verifier(s.arret_par == signal.SIGTTIN, f"stopped by {nom_du_signal(s.arret_par)}, not SIGTTIN")
    verifier(s.reglages() == s.avant, "the terminal was changed from the background")
    verifier(s.calme() == b"", "the invitation was shown from the background")
    s.commander(b"f")
    s.attendre(b"\n" + INVITATION)
    finir_les_deux_pauses(s)


def sigcont_sans_arret(programme):
    """A continue with no stop before it changes nothing visible."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    en_attente = s.reglages()
    os.kill(s.pid, signal.SIGCONT)
    verifier(s.calme() == b"", "a continue without a stop showed something")
    verifier(s.reglages() == en_attente, "a continue without a stop changed the settings")
    finir_les_deux_pauses(s)


def arret_empeche(programme, numero, comment):
    """A stop signal started ignored or blocked (`comment`) keeps its disposition:
    at a wait it neither stops the program nor shows anything, and the wait goes on.
    For SIGTTIN, sent by the wait's own return to the background after Ctrl-Z and
    bg: the wait ends quietly instead of stopping, as a read there fails."""
    if numero == signal.SIGTTIN:
        s = arrete_a_la_premiere_attente(programme, **{comment: (numero,)})
        s.commander(b"b")
        verifier(not s.arrete(1.0), "SIGTTIN stopped the program")
        verifier(s.fermer() == 0, "the program did not end normally")
        verifier(s.apres == s.avant, "the terminal settings changed")
        return
    s = Session(programme, **{comment: (numero,)})
    s.attendre(b"A" + INVITATION)
    en_attente = s.reglages()
    if numero == signal.SIGTSTP:
        s.taper(b"\x1a")
    else:
        os.kill(s.pid, numero)
    verifier(not s.arrete(0.5), f"{signal.Signals(numero).name} stopped the program")
    verifier(s.calme(0.1) == b"", "the wait showed something")
    verifier(s.reglages() == en_attente, "the wait left its mode")
    finir_les_deux_pauses(s)


def session_a_part(programme, terminal_de_controle):
    """The program in a session of its own. Without `terminal_de_controle`, standard
    input is a terminal that is not the program's own: the wait still waits for a
    key, and one key ends it. With it, the program leads the terminal's session, as
    under `xterm -e` or `ssh -t`: its group is orphaned and the system discards its
    stops, so Ctrl-Z at a wait writes nothing, and the wait goes on in its mode."""
    maitre, esclave = pty.openpty()
    avant = termios.tcgetattr(esclave)
    prendre = (lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0)) if terminal_de_controle else None
    jeu = subprocess.Popen([programme], stdin=esclave, stdout=esclave, stderr=esclave,
                           start_new_session=True, preexec_fn=prendre)
    ecran = Ecran(maitre)
    try:
        ecran.attendre(b"A" + INVITATION)
        verifier(ecran.lu.endswith(b"A" + INVITATION), f"no wait: {ecran.lu!r}")
        verifier(ecran.calme(0.5) == b"", "the wait did not wait")
        en_attente = termios.tcgetattr(esclave)
        for _ in range(3 if terminal_de_controle else 0):
            os.write(maitre, b"\x1a")
            lu = ecran.calme(0.3)
            verifier(lu in (b"", b"^Z"), f"Ctrl-Z wrote {lu!r}")
            sans_boucle(jeu.pid, 0.2)
            verifier(termios.tcgetattr(esclave) == en_attente, "the wait left its mode")
        os.write(maitre, b"x")
        ecran.attendre(b"B" + INVITATION)
        os.write(maitre, b"k")
        verifier(jeu.wait(timeout=10) == 0, "the program did not end normally")
        verifier(termios.tcgetattr(esclave) == avant, "the terminal settings changed")
    finally:
        jeu.kill()
        os.close(maitre)
        os.close(esclave)


PR_SET_CHILD_SUBREAPER = 36


def orpheline_en_arriere_plan(programme):
    """A job in the background whose group is orphaned (its parent has gone): the
    system discards its stops, so the wait neither stops nor spins; it goes on."""
    maitre, esclave = pty.openpty()
    avant = termios.tcgetattr(esclave)
    rapport, ecriture = os.pipe()
    # The orphan comes back to this process, which can then wait for it.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    shell = os.fork()
    if shell == 0:
        try:
            os.setsid()
            fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(esclave, fd)
            numero, envoi = os.pipe()
            parent = os.fork()
            if parent == 0:
                os.setpgid(0, 0)
                moi = os.getpid()
                jeu = os.fork()
                if jeu == 0:
                    # Only an orphaned group has its stops discarded: start once it is.
                    while os.getppid() == moi:
                        time.sleep(0.001)
                    os.execv(programme, [programme])
                os.write(envoi, f"{jeu}\n".encode())
                os._exit(0)  # the job's group is orphaned now
            os.waitpid(parent, 0)
            # Once its parent has gone, the job is this test's to wait for.
            os.write(ecriture, os.read(numero, 64))
            time.sleep(20)  # the shell keeps the terminal in its own foreground
        finally:
            os._exit(0)
    os.close(ecriture)
    jeu = int(os.fdopen(rapport, "rb").readline())
    ecran = Ecran(maitre)
    fini = (0, 0)
    try:
        fin = time.monotonic() + 10
        while (fini := os.waitpid(jeu, os.WNOHANG))[0] == 0 and time.monotonic() < fin:
            ecran.lire(0.05)
        verifier(fini[0] == jeu, "the program did not end: it waits or spins in the background")
        verifier(os.waitstatus_to_exitcode(fini[1]) == 0, "the program did not end normally")
        verifier(termios.tcgetattr(esclave) == avant, "the terminal settings changed")
    finally:
        if fini[0] == 0:
            os.kill(jeu, signal.SIGKILL)
            os.waitpid(jeu, 0)
        os.kill(shell, signal.SIGKILL)
        os.waitpid(shell, 0)
        os.close(maitre)
        os.close(esclave)

def les_cas(programme, multiheap, singleheap):
    cas = {
        "Ctrl-Z puis reprise": lambda: suspension_puis_reprise(programme),
        "Ctrl-Z deux fois a la meme attente": lambda: suspension_puis_reprise(programme, fois=2),
        "kill %1 sur un travail arrete": lambda: tuer_un_travail_arrete(programme),
        "bg puis fg": lambda: reprise_en_arriere_plan(programme),
        "le terminal d'une autre session": lambda: session_a_part(programme, False),
        "travail orphelin en arriere-plan": lambda: orpheline_en_arriere_plan(programme),
        "SIGSTOP puis fg": lambda: suspension_puis_reprise(programme, par_sigstop=True),
        "SIGCONT sans arret": lambda: sigcont_sans_arret(programme),
        "Ctrl-Z dans un groupe orphelin": lambda: session_a_part(programme, True),
    }
    for delai in DELAIS_ARRET:
        cas[f"Ctrl-Z au moment de la touche: {delai * 1e6:g} us"] = (
            lambda d=delai: arret_au_moment_de_la_touche(programme, d))
    for comment in ("ignores", "bloques"):
        cas[f"SIGSTOP puis fg, SIGCONT {comment[:-1]} au lancement"] = (
            lambda c=comment: suspension_puis_reprise(programme, par_sigstop=True, sigcont=c))
    for numero in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
        for comment in ("ignores", "bloques"):
            cas[f"{signal.Signals(numero).name} {comment[:-1]} au lancement"] = (
                lambda n=numero, c=comment: arret_empeche(programme, n, c))
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

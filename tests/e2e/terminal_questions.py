#!/usr/bin/env python3
"""The games at their questions in a pseudo-terminal, around stops: a question
shown again after Ctrl-Z (twice at one question; at the first one, its write
held by Ctrl-S) and not after a bare continue nor in the background (with TOSTOP
too), a line typed ahead of a question dropped, signals at the question after
the key waits acting as before them, and Ctrl-Z at a question in an orphaned
group, which the system discards.

usage: terminal_questions.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal_questions.py --liste
"""
import fcntl
import os
import pty
import signal
import subprocess
import sys
import termios
import time

from tests.e2e.ecran import INVITATION, Ecran
from tests.e2e.fixtures import environnement_en_locale
from tests.e2e.terminal_session import (LONGUES_PARTIES, PARTIE_TRADUITE, SAUT, Session, lancer, nom_du_signal, partie,
                              question, verifier)


def avec_tostop(reglages):
    """The terminal stops a background job that writes to it (stty tostop)."""
    reglages[3] |= termios.TOSTOP


def question_apres_arret(jeu, chemin, arriere_plan, sigcont=None, fois=1, tostop=False):
    """Ctrl-Z at a question, then fg (after a bg, with `arriere_plan`): the question
    shows again on a line of its own, once, and the answer is read; `fois` times at
    the same question, each Ctrl-Z a stop again. With `sigcont`, SIGCONT starts
    ignored or blocked, which changes nothing of that. In the background the
    question's read stops it (SIGTTIN), and nothing is shown there: not on the
    screen, nor, with `tostop`, held back by a stop on SIGTTOU until fg."""
    question, reponse, suivante = LONGUES_PARTIES[jeu][0][0], b"1\n", LONGUES_PARTIES[jeu][1][0]
    s = Session(chemin, reglages=avec_tostop if tostop else None,
                **({sigcont: (signal.SIGCONT,)} if sigcont else {}))
    s.attendre(question)
    ligne = s.lu[s.lu.rindex(b"\n") + 1:]
    for arret in range(1, fois + 1):
        s.taper(b"\x1a")
        s.arret()
        verifier(s.arret_par == signal.SIGTSTP,
                 f"stop {arret}: stopped by {nom_du_signal(s.arret_par)}, not by Ctrl-Z")
        if arriere_plan:
            s.commander(b"b")
            s.arret()
            verifier(s.arret_par == signal.SIGTTIN,
                     f"stopped in the background by {nom_du_signal(s.arret_par)}, not by its read")
            # What it wrote before that stop has reached the terminal by now.
            verifier(ligne not in s.calme(0.3), "the question was shown in the background")
        s.commander(b"f")
        s.attendre(b"\r\n" + ligne)
        verifier(s.calme() == b"", f"stop {arret}: more than the question was shown")
        verifier(s.reglages() == s.avant, "the settings changed at the question")
    s.taper(reponse)
    s.attendre(suivante)
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


# The number of write(2), as /proc/PID/syscall names the call a process waits in.
APPEL_WRITE = {"x86_64": 1, "aarch64": 64, "i686": 4, "armv7l": 4}


def attendre_dans_write(pid, fd, delai=10.0):
    """Waits until the process is blocked in a write to `fd`."""
    voulu = f"{APPEL_WRITE[os.uname().machine]} {fd:#x} "
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        with open(f"/proc/{pid}/syscall") as f:
            if f.read().startswith(voulu):
                return
        time.sleep(0.02)
    raise AssertionError(f"the program did not block writing to {fd}")


def arret_pendant_la_premiere_question(jeu, chemin):
    """The output held (Ctrl-S) as the first question is written, Ctrl-Z's SIGTSTP
    while that write waits, then fg and Ctrl-Q: the question comes out, and once
    more on a line of its own, the stop counted before any question's read began."""
    if os.uname().machine not in APPEL_WRITE:
        return SAUT  # no number known for write(2) on this processor
    question, suivante = LONGUES_PARTIES[jeu][0][0], LONGUES_PARTIES[jeu][1][0]
    s = Session(chemin, sortie_tenue=True)
    attendre_dans_write(s.pid, 1)
    # Ctrl-Z's signal: the key itself would let the output go, as any signal key does.
    os.killpg(s.pid, signal.SIGTSTP)
    s.arret()
    verifier(s.arret_par == signal.SIGTSTP,
             f"stopped by {nom_du_signal(s.arret_par)}, not by Ctrl-Z")
    s.commander(b"f")
    vu = s.calme(0.3)
    verifier(vu == b"", f"the output was not held: {vu[:80]!r}")
    s.taper(b"\x11")
    s.attendre(question)
    ligne = s.lu[s.lu.rindex(b"\n") + 1:]
    s.attendre(b"\r\n" + ligne)
    verifier(s.calme() == b"", "more than the question was shown again")
    s.taper(b"1\n")
    s.attendre(suivante)
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


# A line typed ahead of a game's next question, with the answer to the question
# before it: (that question, its answer, the next question, the line typed ahead,
# the answer then typed, the question it leads to, the one that the line typed
# ahead would lead to).
FRAPPE_AVANT_LA_QUESTION = {
    "singleheap": ("question_affichage", b"1\n", "question_config", b"2\n", b"1\n",
                   "question_regle", "question_debut"),
    "multiheap": ("question_affichage", b"1\n", "question_config", b"2\n", b"1\n",
                  "question_dernier", "question_paquets"),
}


def frappe_avant_une_question(jeu, chemin):
    """A line typed before the game asks is dropped when it asks: no answer to the
    question. Typed in one write with the answer before it, which the terminal
    hands over alone (a read takes one line), it is queued when the game asks."""
    avant, reponse, suivante, en_avance, reponse_suivante, apres, sinon = FRAPPE_AVANT_LA_QUESTION[jeu]
    s = Session(chemin)
    s.attendre(question(jeu, avant))
    s.taper(reponse + en_avance)
    s.attendre(question(jeu, suivante))
    verifier(s.calme(0.5) == b"", "the line typed ahead answered the question")
    s.taper(reponse_suivante)
    s.attendre(question(jeu, apres))
    verifier(question(jeu, sinon) not in s.lu, "the line typed ahead was taken as an answer")
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


# Signals at the question after a game's key waits: (how it is sent, the signal
# that must end or stop the game there, None for one it ignores, the signals
# ignored at the start).
SIGNAUX_APRES_LES_ATTENTES = {
    "Ctrl-C": (lambda s: s.taper(b"\x03"), signal.SIGINT, ()),
    "SIGTERM": (lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM, ()),
    "SIGHUP": (lambda s: os.kill(s.pid, signal.SIGHUP), signal.SIGHUP, ()),
    "Ctrl-Z": (lambda s: s.taper(b"\x1a"), signal.SIGTSTP, ()),
    "Ctrl-C ignore au lancement": (lambda s: s.taper(b"\x03"), None, (signal.SIGINT,)),
}


def signal_apres_les_attentes(singleheap, envoyer, numero, ignores):
    """singleheap in display mode 0, at the question after its first three key
    waits: each wait handled the signals in its own way, then put the program's
    dispositions back, so that a signal acts there as before any wait. One that
    ends the program kills it (`numero`), the terminal as it was; Ctrl-Z stops it
    and fg shows the question again; one ignored at the start (`numero` None) is
    still ignored, and the answer is read."""
    s = Session(singleheap, ignores=ignores)
    attentes = PARTIE_TRADUITE.index(None) + 3
    partie(s, [(INVITATION, b"w") if etape is None else (question("singleheap", etape[0]), etape[1])
               for etape in PARTIE_TRADUITE[:attentes]])
    s.attendre(question("singleheap", PARTIE_TRADUITE[attentes][0]))
    ligne = s.lu[s.lu.rindex(b"\n") + 1:]
    verifier(s.calme() == b"", "the question did not wait")
    envoyer(s)
    if numero not in (None, signal.SIGTSTP):
        statut = s.fermer(delai=3)
        verifier(statut == 128 + numero, f"exit status {statut}, expected signal {numero}")
        s.tue_par(numero)
        verifier(s.apres == s.avant, "the terminal settings changed")
        return
    if numero is None:
        verifier(s.calme() in (b"", b"^C"), "the ignored signal did something")
    else:
        s.arret()
        verifier(s.arret_par == signal.SIGTSTP, f"stopped by {nom_du_signal(s.arret_par)}")
        s.commander(b"f")
        s.attendre(b"\r\n" + ligne)
    s.taper(PARTIE_TRADUITE[attentes][1])
    s.attendre(question("singleheap", PARTIE_TRADUITE[attentes + 1][0]))
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


def sigcont_a_une_question(jeu, chemin):
    """Continues that no stop preceded, as supervisors send them: at a question they
    show nothing, and the answer is still read."""
    question, suivante = LONGUES_PARTIES[jeu][0][0], LONGUES_PARTIES[jeu][1][0]
    s = Session(chemin)
    s.attendre(question)
    for _ in range(100):
        os.kill(s.pid, signal.SIGCONT)
        time.sleep(0.002)
    verifier(s.calme() == b"", "a continue without a stop showed something")
    verifier(s.reglages() == s.avant, "the settings changed at the question")
    s.taper(b"1\n")
    s.attendre(suivante)
    os.killpg(s.pid, signal.SIGTERM)
    s.fermer()
    verifier(s.apres == s.avant, "the terminal settings changed")


def question_dans_un_groupe_orphelin(singleheap):
    """At a question, the game leading its terminal's session (as under `xterm -e`):
    its group is orphaned and the system discards the stop of Ctrl-Z, so nothing
    stopped and the question is not shown again; the answer is still read."""
    question, suivante = LONGUES_PARTIES["singleheap"][0][0], LONGUES_PARTIES["singleheap"][1][0]
    maitre, esclave = pty.openpty()
    avant = termios.tcgetattr(esclave)
    jeu = subprocess.Popen([singleheap], stdin=esclave, stdout=esclave, stderr=esclave,
                           start_new_session=True, env=environnement_en_locale(Session.ENVIRONNEMENT),
                           preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    ecran = Ecran(maitre)
    try:
        ecran.attendre(question)
        for _ in range(3):
            os.write(maitre, b"\x1a")
            lu = ecran.calme(0.3)
            verifier(lu in (b"", b"^Z"), f"Ctrl-Z at the question wrote {lu!r}")
        os.write(maitre, b"1\n")
        ecran.attendre(suivante)
        verifier(ecran.lu.count(question) == 1, "the question was shown again")
        jeu.terminate()
        jeu.wait(timeout=10)
        verifier(termios.tcgetattr(esclave) == avant, "the terminal settings changed")
    finally:
        jeu.kill()
        os.close(maitre)
        os.close(esclave)

def les_cas(programme, multiheap, singleheap):
    cas = {}
    for comment in ("ignores", "bloques"):
        cas[f"question apres fg, SIGCONT {comment[:-1]} au lancement"] = (
            lambda c=comment: question_apres_arret("singleheap", singleheap, False, c))
    for jeu, chemin in (("singleheap", singleheap), ("multiheap", multiheap)):
        for arriere_plan in (False, True):
            cas[f"question apres {'bg puis ' if arriere_plan else ''}fg: {jeu}"] = (
                lambda j=jeu, c=chemin, a=arriere_plan: question_apres_arret(j, c, a))
        cas[f"SIGCONT sans arret a une question: {jeu}"] = (
            lambda j=jeu, c=chemin: sigcont_a_une_question(j, c))
        cas[f"deux arrets a la meme question: {jeu}"] = (
            lambda j=jeu, c=chemin: question_apres_arret(j, c, False, fois=2))
        cas[f"arret pendant l'ecriture de la premiere question: {jeu}"] = (
            lambda j=jeu, c=chemin: arret_pendant_la_premiere_question(j, c))
        cas[f"question apres bg puis fg, TOSTOP: {jeu}"] = (
            lambda j=jeu, c=chemin: question_apres_arret(j, c, True, tostop=True))
        cas[f"frappe avant une question: {jeu}"] = (
            lambda j=jeu, c=chemin: frappe_avant_une_question(j, c))
    for nom, (envoyer, numero, ignores) in SIGNAUX_APRES_LES_ATTENTES.items():
        cas[f"{nom} a la question apres les attentes"] = (
            lambda e=envoyer, n=numero, i=ignores: signal_apres_les_attentes(singleheap, e, n, i))
    cas["Ctrl-Z a une question dans un groupe orphelin"] = lambda: question_dans_un_groupe_orphelin(singleheap)
    return cas


if __name__ == "__main__":
    sys.exit(lancer(les_cas))

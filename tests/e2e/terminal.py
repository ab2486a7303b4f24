#!/usr/bin/env python3
"""Drives the key wait of the console layer in a pseudo-terminal.

usage: terminal.py PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE
       terminal.py --liste

Each case is one test of its own; --liste names them. A case that this machine
cannot set up (no PID namespace) exits with status 77, a skip.

The pause program writes A, waits for a key, writes B, waits again, then writes C. Each case
checks what the player sees and that the terminal's settings come back exactly as they were:
the exact bytes around a key, keys split in time, in UTF-8, Latin-1, KOI8-R and the C
locale, reports that are no key, after Ctrl-C, SIGTERM and SIGHUP (the program killed by
that signal), around Ctrl-Z (twice at one wait) and SIGSTOP followed by a continue, with
stop signals ignored or blocked, in the background, in an orphaned group, in a session of
its own, as the first process of a PID namespace, with a stuck output and with a file output
full at its size limit. Then the games themselves, at their key waits and at their
questions: one key at every wait, type-ahead dropped at a wait and at a question, the screen
cleared in display mode 0 and never in mode 1 (nor where TERM cannot clear), "pause" and
"CLS" with one stream a file and the other the terminal, Ctrl-C during one of their waits,
signals at the question after their waits acting as before them, a question shown again
after Ctrl-Z (twice at one question; at the first one, its write held by Ctrl-S) and not
after a bare continue nor in the background (with TOSTOP too), an input left non-blocking,
in non-canonical mode or open for writing only, and the games in English, German and Russian
(in UTF-8 and in KOI8-R).
"""
import ctypes
import fcntl
import os
import pty
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

from ecran import EFFACEMENT, INVITATION, RAPPORTS, Ecran
from fixtures import (ANGLAIS, FIN_SAISIE, composer, derniere_ligne, en_langue, en_un_octet,
                      environnement_en_locale, fixer_la_locale, texte, textes)

PR_SET_CHILD_SUBREAPER = 36


def coquille(programme, esclave, rapport, fin, commandes, options):
    """The child side: a tiny job-control shell that runs the program in the foreground.

    A program alone in its session would be an orphaned process group, whose stop
    signals the kernel discards; under this shell Ctrl-Z stops it as under a real one.
    Reports the program's pid, then at every stop the signal that stopped it (one
    byte), on the pipe `rapport`; at the end, the program's wait status as waitpid
    gave it, on the pipe `fin`, so that a death by a signal is told from an exit
    with the status a shell shows for it. At a stop it takes the terminal back, as
    a shell does, and reads what to do on the pipe `commandes`: 'f' as `fg`, 'b' as
    `bg`, 't' as `kill %1` (SIGTERM, then SIGCONT, the terminal kept). With
    `remet_ses_reglages`, it also puts its own settings back at a stop, as bash does.
    """
    os.setsid()
    fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)  # a test may hang the terminal up
    for fd in (0, 1, 2):
        os.dup2(esclave, fd)
    # The terminal is `esclave` below, whatever standard input and output are.
    if options["sortie"] is not None:
        os.dup2(options["sortie"], 1)
    if options["entree"] is not None:
        os.dup2(options["entree"], 0)
    if options["non_bloquant"]:
        os.set_blocking(0, False)
    les_siens = termios.tcgetattr(esclave)
    jeu = os.fork()
    if jeu == 0:
        # As a shell does, both sides give the job its group and the terminal, so
        # that it holds them before it runs, whichever side gets there first.
        os.setpgid(0, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(esclave, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        # Python ignores the first two, this shell the third; a shell starts its jobs
        # with every default action.
        for numero in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGHUP):
            signal.signal(numero, signal.SIG_DFL)
        for numero in options["ignores"]:
            signal.signal(numero, signal.SIG_IGN)
        signal.pthread_sigmask(signal.SIG_BLOCK, options["bloques"])
        # The whole locale is the case's: none of the developer's variables reach it.
        fixer_la_locale(options["environnement"])
        if options["entree_en_ecriture"]:
            os.dup2(os.open(os.ttyname(esclave), os.O_WRONLY), 0)
        commande = options["prefixe"] + [programme]
        os.execvp(commande[0], commande)
    try:
        os.setpgid(jeu, jeu)
    except PermissionError:
        pass  # the job has done it and started its program already
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(esclave, jeu)
    os.write(rapport, f"{jeu}\n".encode())
    while True:
        _, etat = os.waitpid(jeu, os.WUNTRACED)
        if os.WIFSTOPPED(etat):
            os.tcsetpgrp(esclave, os.getpgrp())
            if options["remet_ses_reglages"]:
                termios.tcsetattr(esclave, termios.TCSADRAIN, les_siens)
            os.write(rapport, bytes([os.WSTOPSIG(etat)]))
            commande = os.read(commandes, 1)
            if commande == b"f":
                os.tcsetpgrp(esclave, jeu)
            elif commande == b"t":
                os.killpg(jeu, signal.SIGTERM)
            os.killpg(jeu, signal.SIGCONT)
            continue
        os.write(fin, f"{etat}\n".encode())
        os._exit(os.WEXITSTATUS(etat) if os.WIFEXITED(etat) else 128 + os.WTERMSIG(etat))


class Session(Ecran):
    """The program under the job-control shell, in a new pseudo-terminal.

    Options: `ignores` and `bloques`, signals the program starts with ignored or
    blocked; `non_bloquant`, standard input in O_NONBLOCK; `sortie` and `entree`,
    another standard output or input (a file, as `> partie.txt`); `prefixe`, a
    command that runs the program; `reglages`, a function that changes the
    terminal's settings before the start; `remet_ses_reglages`, the shell puts its
    settings back at each stop; `environnement`, variables set (or
    unset, as None) over those of every session: a terminal that can clear and the
    C locale, whatever the developer's own; `entree_en_ecriture`, standard input
    the terminal open for writing only; `sortie_tenue`, the terminal's output held
    from the start, as after Ctrl-S (Ctrl-Q lets it go).
    """

    ENVIRONNEMENT = {"TERM": "xterm", "LC_ALL": "C"}

    def __init__(self, programme, ignores=(), bloques=(), non_bloquant=False, sortie=None,
                 entree=None, prefixe=(), reglages=None, remet_ses_reglages=False,
                 environnement=None, entree_en_ecriture=False, sortie_tenue=False):
        maitre, self.esclave = pty.openpty()
        super().__init__(maitre)
        if reglages is not None:
            nouveaux = termios.tcgetattr(self.esclave)
            reglages(nouveaux)
            termios.tcsetattr(self.esclave, termios.TCSANOW, nouveaux)
        if sortie_tenue:
            self.tenir_la_sortie()
        self.avant = termios.tcgetattr(self.esclave)
        options = {"ignores": ignores, "bloques": bloques, "non_bloquant": non_bloquant,
                   "sortie": sortie, "entree": entree, "prefixe": list(prefixe),
                   "remet_ses_reglages": remet_ses_reglages,
                   "environnement": {**self.ENVIRONNEMENT, **(environnement or {})},
                   "entree_en_ecriture": entree_en_ecriture}
        lecture, ecriture = os.pipe()
        self.fin, fin_ecriture = os.pipe()
        ordres, self.ordre = os.pipe()
        self.shell = os.fork()
        if self.shell == 0:
            try:
                os.close(lecture)
                os.close(self.fin)
                os.close(self.ordre)
                os.close(self.maitre)  # a hang-up closes the last one
                coquille(programme, self.esclave, ecriture, fin_ecriture, ordres, options)
            finally:
                os._exit(127)
        os.close(ecriture)
        os.close(fin_ecriture)
        os.close(ordres)
        self.rapport = os.fdopen(lecture, "rb", buffering=0)
        self.pid = int(self.rapport.readline())
        self.arret_par = None  # the signal of the last stop
        self.etat = None  # the program's wait status, once it has ended

    def arret(self, delai=10.0):
        """Waits until the shell reports the program stopped."""
        verifier(self.arrete(delai), "the program did not stop")

    def arrete(self, delai):
        """Whether the shell reports a stop within `delai` seconds; its signal in `arret_par`."""
        prets, _, _ = select.select([self.rapport], [], [], delai)
        octet = self.rapport.read(1) if prets else b""
        if octet:
            self.arret_par = octet[0]
        return bool(octet)

    def tenir_la_sortie(self):
        """Ctrl-S, in force before the program can write a byte: probes written
        without blocking come out until the terminal has taken it, then fail."""
        self.taper(b"\x13")
        sonde = os.open(os.ttyname(self.esclave), os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            fin = time.monotonic() + 10
            while time.monotonic() < fin:
                try:
                    os.write(sonde, b".")
                except BlockingIOError:
                    break
                time.sleep(0.01)
            else:
                raise AssertionError("Ctrl-S did not hold the output")
        finally:
            os.close(sonde)
        while select.select([self.maitre], [], [], 0)[0]:
            os.read(self.maitre, 4096)  # the probes that came out

    def commander(self, ordre):
        """At a stop: b"f" for fg, b"b" for bg, b"t" for kill %1."""
        os.write(self.ordre, ordre)

    def taper(self, octets):
        os.write(self.maitre, octets)

    def reglages(self):
        return termios.tcgetattr(self.esclave)

    def raccrocher(self):
        """Hangs the terminal up, as a closed terminal window does."""
        os.close(self.maitre)
        self.maitre = None

    def fermer(self, delai=10.0):
        """Waits for the end; keeps the settings the program left in `apres`, and
        its wait status in `etat`.

        Returns the exit status, or 128 plus the signal that ended the program.
        """
        try:
            fin = time.monotonic() + delai
            while (fini := os.waitpid(self.shell, os.WNOHANG))[0] == 0:
                if time.monotonic() > fin:
                    tics = tics_pendant(self.pid, 0.5)
                    os.killpg(self.pid, signal.SIGKILL)
                    raise AssertionError(f"the program did not end ({tics} ticks of CPU in 0.5 s)")
                time.sleep(0.02)
            self.apres = self.reglages() if self.maitre is not None else None
            etat = os.read(self.fin, 64)
            self.etat = int(etat) if etat else None
        finally:
            if self.maitre is not None:
                os.close(self.maitre)
            os.close(self.esclave)
            os.close(self.ordre)
            os.close(self.fin)
            self.rapport.close()
        return os.waitstatus_to_exitcode(fini[1])

    def tue_par(self, numero):
        """Checks, once ended, that the program died of signal `numero` itself, as
        its parent shell sees it (and reports "Terminated"), not that it exited
        with the status 128 + `numero` that the shell would show for it."""
        etat = self.etat
        verifier(etat is not None, "the shell reported no end of the program")
        fin = (f"died of signal {os.WTERMSIG(etat)}" if os.WIFSIGNALED(etat)
               else f"exited with status {os.WEXITSTATUS(etat)}")
        verifier(os.WIFSIGNALED(etat) and os.WTERMSIG(etat) == numero,
                 f"the program {fin}, expected to die of {nom_du_signal(numero)}")


def verifier(condition, message):
    if not condition:
        raise AssertionError(message)


def nom_du_signal(numero):
    try:
        return signal.Signals(numero).name
    except ValueError:
        return f"signal {numero}"  # a real-time one


def tics(pid):
    """The CPU time a process has used, in clock ticks, from /proc."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        champs = f.read().rsplit(b")", 1)[1].split()
    return int(champs[11]) + int(champs[12])  # utime and stime


def tics_pendant(pid, duree):
    """The ticks a process uses in `duree` seconds: near 0 while it waits, near
    100 a second while it spins; None once it has gone."""
    try:
        debut = tics(pid)
        time.sleep(duree)
        return tics(pid) - debut
    except (FileNotFoundError, ProcessLookupError):
        return None


def sans_boucle(pid, duree=0.5):
    tics_vus = tics_pendant(pid, duree)
    verifier(tics_vus is None or tics_vus <= duree * 20,
             f"{tics_vus} ticks of CPU in {duree} s: the program spins")


def attendre_reglages(s, voulus, delai=10.0):
    fin = time.monotonic() + delai
    while s.reglages() != voulus and time.monotonic() < fin:
        time.sleep(0.02)
    return s.reglages() == voulus


def finir_les_deux_pauses(s):
    """From the first wait of the pause program: one key for each wait, then the end."""
    s.taper(b"x")
    s.attendre(b"B" + INVITATION)
    s.taper(b"k")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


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


TERMINAUX_SANS_EFFACEMENT = (None, "", "dumb", "emacs")


def question(jeu, nom, langue=None):
    """A question of a game's catalogue, as the terminal shows its prompt line."""
    return derniere_ligne(texte(nom, langue, jeu))


# The questions of a move, each game's, the answer 0 of which stops the game.
QUESTIONS_DU_COUP = tuple(question(jeu, nom) for jeu, nom in (
    ("singleheap", "question_retrait"), ("singleheap", "question_ajout"),
    ("multiheap", "question_nombre"), ("multiheap", "question_paquet")))


def partie(s, etapes):
    """Plays the steps: wait for a text, check that nothing follows, type the keys."""
    for motif, touches in etapes:
        s.attendre(motif)
        verifier(s.calme(0.2) == b"", f"the program went on past {motif!r} by itself")
        s.taper(touches)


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


# How long the key wait waits for the rest of an escape sequence, in seconds.
ATTENTE_ECHAPPEMENT = 0.4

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

# To a long game in display mode 1 whose rounds hold three waits in a row: the
# player's move, the notice that the machine plays, the machine's move.
LONGUES_PARTIES = {
    "singleheap": [(question("singleheap", nom), reponse) for nom, reponse in [
        ("question_affichage", b"1\n"),
        ("question_config", b"2\n"),
        ("question_debut", b"100\n"),
        ("question_fin", b"1\n"),
        ("question_max_retrait", b"3\n"),
        ("question_regle", b"1\n"),
        ("question_premier", b"1\n"),
    ]],
    "multiheap": [(question("multiheap", nom), reponse) for nom, reponse in [
        ("question_affichage", b"1\n"),
        ("question_config", b"2\n"),
        ("question_paquets", b"20\n"),
    ] + [("question_taille", b"1\n")] * 20 + [
        ("question_dernier", b"1\n"),
        ("question_premier", b"1\n"),
    ]],
}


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


def tuer_un_travail_arrete(programme):
    """kill %1 on a job stopped at a wait: SIGTERM then SIGCONT, from the background."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    s.taper(b"\x1a")
    s.arret()
    s.commander(b"t")
    statut = s.fermer(delai=3)
    verifier(statut == 128 + signal.SIGTERM, f"exit status {statut}, expected SIGTERM")
    s.tue_par(signal.SIGTERM)
    verifier(s.apres == s.avant, "the terminal settings changed")


def reprise_en_arriere_plan(programme):
    """bg on a job stopped at a wait: it stops again, as a read there would; fg resumes."""
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    s.taper(b"\x1a")
    s.arret()
    s.commander(b"b")
    s.arret()
    verifier(s.arret_par == signal.SIGTTIN, f"stopped by {nom_du_signal(s.arret_par)}, not SIGTTIN")
    verifier(s.reglages() == s.avant, "the terminal was changed from the background")
    verifier(s.calme() == b"", "the invitation was shown from the background")
    s.commander(b"f")
    s.attendre(b"\n" + INVITATION)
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


SAUT = 77  # the status of a case this machine cannot set up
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
    s = Session(programme, **{comment: (numero,)})
    s.attendre(b"A" + INVITATION)
    if numero == signal.SIGTTIN:
        s.taper(b"\x1a")
        s.arret()
        s.commander(b"b")
        verifier(not s.arrete(1.0), "SIGTTIN stopped the program")
        verifier(s.fermer() == 0, "the program did not end normally")
        verifier(s.apres == s.avant, "the terminal settings changed")
        return
    en_attente = s.reglages()
    if numero == signal.SIGTSTP:
        s.taper(b"\x1a")
    else:
        os.kill(s.pid, numero)
    verifier(not s.arrete(0.5), f"{signal.Signals(numero).name} stopped the program")
    verifier(s.calme(0.1) == b"", "the wait showed something")
    verifier(s.reglages() == en_attente, "the wait left its mode")
    finir_les_deux_pauses(s)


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


def entree_en_ecriture_seule(singleheap):
    """Standard input a terminal open for writing only (0>/dev/tty): the first read
    fails, and that is the end of input at once, as for any other."""
    s = Session(singleheap, entree_en_ecriture=True)
    s.attendre(question("singleheap", "question_affichage"))
    s.attendre(FIN_SAISIE.strip(), delai=3)  # the terminal shows each line end as CR LF
    statut = s.fermer(delai=3)
    verifier(statut == 1, f"exit status {statut}, expected 1 as at any end of input")
    verifier(s.apres == s.avant, "the terminal settings changed")


# A singleheap game in display mode 0, classic, the player first: one move of 3,
# the machine's, then a stop; as (question, answer), the key waits between.
PARTIE_TRADUITE = [("question_affichage", b"0\n"), ("question_config", b"1\n"),
                   ("question_regle", b"1\n"), ("question_premier", b"1\n"),
                   ("question_retrait", b"3\n"), None, None, None, ("question_retrait", b"0\n"),
                   ("question_rejouer", b"0\n"), ("question_recommencer", b"0\n")]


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


def nom_de_cas(nom):
    return re.sub(r"[^a-z0-9]+", "-", nom.lower()).strip("-")


def les_cas(programme, multiheap, singleheap):
    cas = {
        "une touche a la fois": lambda: une_touche_a_la_fois(programme),
        "octets autour de la touche": lambda: octets_autour_de_la_touche(programme),
        "frappe entre deux pauses": lambda: frappe_entre_deux_pauses(programme),
        "Ctrl-C": lambda: signal_pendant_la_pause(
            programme, lambda s: s.taper(b"\x03"), signal.SIGINT),
        "SIGTERM": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM),
        "SIGHUP": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGHUP), signal.SIGHUP),
        "Ctrl-Z puis reprise": lambda: suspension_puis_reprise(programme),
        "Ctrl-Z deux fois a la meme attente": lambda: suspension_puis_reprise(programme, fois=2),
        "Ctrl-C ignore au lancement": lambda: ctrl_c_ignore(programme),
        "singleheap en mode 0": lambda: pauses_et_effacements_a_une_touche(singleheap),
        "multiheap en mode 1": lambda: jamais_d_effacement_en_mode_1(multiheap),
        "Ctrl-C dans une pause de multiheap": lambda: ctrl_c_pendant_une_pause_du_jeu(multiheap),
        "une touche, une pause: singleheap": lambda: une_touche_une_pause("singleheap", singleheap),
        "une touche, une pause: multiheap": lambda: une_touche_une_pause("multiheap", multiheap),
        "frappe avant l'invitation": lambda: frappe_avant_l_invitation(singleheap),

        "kill %1 sur un travail arrete": lambda: tuer_un_travail_arrete(programme),
        "bg puis fg": lambda: reprise_en_arriere_plan(programme),
        "entree non bloquante": lambda: jamais_d_effacement_en_mode_1(multiheap, True),
        "sortie bloquee pendant l'invitation": lambda: sortie_bloquee(programme),
        "invitation au-dela de la taille permise": lambda: invitation_hors_limite(programme),
        "le terminal d'une autre session": lambda: session_a_part(programme, False),
        "travail orphelin en arriere-plan": lambda: orpheline_en_arriere_plan(programme),
        "premier processus: SIGTERM": lambda: premier_processus(
            programme, lambda s, jeu: os.kill(jeu, signal.SIGTERM), signal.SIGTERM),
        "premier processus: Ctrl-C": lambda: premier_processus(
            programme, lambda s, jeu: s.taper(b"\x03"), signal.SIGINT),
        "SIGSTOP puis fg": lambda: suspension_puis_reprise(programme, par_sigstop=True),
        "SIGCONT sans arret": lambda: sigcont_sans_arret(programme),
        "Ctrl-Z dans un groupe orphelin": lambda: session_a_part(programme, True),
        "MIN 0 TIME 0": lambda: lecture_min_0(singleheap, 0),
        "MIN 0 TIME 5": lambda: lecture_min_0(singleheap, 5),
        "Echap seul": lambda: echap_seul(programme),
        "pression et relachement kitty": lambda: touche_kitty(programme),
        "entree ouverte en ecriture": lambda: entree_en_ecriture_seule(singleheap),
        "partie en anglais": lambda: partie_en_anglais(singleheap),
    }
    for delai in DELAIS_ARRET:
        cas[f"Ctrl-Z au moment de la touche: {delai * 1e6:g} us"] = (
            lambda d=delai: arret_au_moment_de_la_touche(programme, d))
    for nom, debut, reste in TOUCHES_EN_DEUX_TEMPS:
        cas[f"touche en deux temps: {nom}"] = (
            lambda d=debut, r=reste: touche_en_deux_temps(programme, d, r))
    for jeu, (_, octets) in UN_OCTET.items():
        for nom, octet in octets:
            cas[f"{jeu}: {nom}"] = lambda j=jeu, o=octet: touche_d_un_octet(programme, j, o)
    for nom, (langue, locale, touche) in PARTIES_TRADUITES.items():
        cas[nom] = lambda la=langue, lo=locale, t=touche: partie_dans_sa_locale(singleheap, la, lo, t)
    for locale, env in LOCALES_UTF8.items():
        cas[f"{locale}: e aigu"] = lambda e=env: une_touche_une_attente(
            programme, lambda s: s.taper("\u00e9".encode()), environnement=e)
        for nom, octets in (("octet de tete seul", b"\xe9"), ("octet de continuation seul", b"\xa9")):
            cas[f"{locale}: {nom}"] = lambda e=env, o=octets: octet_seul_en_utf8(programme, e, o)
        for nom, coupure in (("octet de tete puis 2", b"2"), ("deux octets de tete", b"\xe9")):
            cas[f"{locale}: {nom}"] = lambda e=env, c=coupure: octet_de_tete_coupe(programme, e, c)
    for nom, evenements in RAPPORTS:
        cas[f"rapport: {nom}"] = lambda e=evenements: rapport_sans_touche(programme, e)
    for term in TERMINAUX_SANS_EFFACEMENT:
        cas[f"singleheap en mode 0, TERM {'absent' if term is None else term or 'vide'}"] = (
            lambda t=term: pauses_et_effacements_a_une_touche(singleheap, t))
    for comment in ("ignores", "bloques"):
        cas[f"SIGSTOP puis fg, SIGCONT {comment[:-1]} au lancement"] = (
            lambda c=comment: suspension_puis_reprise(programme, par_sigstop=True, sigcont=c))
        cas[f"question apres fg, SIGCONT {comment[:-1]} au lancement"] = (
            lambda c=comment: question_apres_arret("singleheap", singleheap, False, c))
    for numero in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
        for comment in ("ignores", "bloques"):
            cas[f"{signal.Signals(numero).name} {comment[:-1]} au lancement"] = (
                lambda n=numero, c=comment: arret_empeche(programme, n, c))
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
    for flux in ("sortie", "entree"):
        cas[f"{flux} dans un fichier, l'autre flux au terminal"] = (
            lambda f=flux: un_flux_dans_un_fichier(singleheap, f))
    for nom, (envoyer, numero, ignores) in SIGNAUX_APRES_LES_ATTENTES.items():
        cas[f"{nom} a la question apres les attentes"] = (
            lambda e=envoyer, n=numero, i=ignores: signal_apres_les_attentes(singleheap, e, n, i))
    cas["Ctrl-Z a une question dans un groupe orphelin"] = lambda: question_dans_un_groupe_orphelin(singleheap)
    for numero in SIGNAUX_FATALS:
        nom = signal.Signals(numero).name if numero in signal.Signals.__members__.values() else numero
        cas[f"signal {nom}"] = lambda n=numero: signal_fatal(programme, n)
    return {nom_de_cas(nom): essai for nom, essai in cas.items()}


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(les_cas("", "", "")))
        return 0
    programme, multiheap, singleheap, nom = sys.argv[1:5]
    try:
        statut = les_cas(programme, multiheap, singleheap)[nom]()
    except AssertionError as erreur:
        print(f"FAILED: {nom}: {erreur}")
        return 1
    if statut == SAUT:
        return SAUT
    print(f"ok: {nom}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Drives the key wait of the console layer in a pseudo-terminal.

usage: terminal.py PAUSE_PROGRAM

The program writes A, waits for a key, writes B, waits again, then writes C.
Each case checks what the player sees and that the terminal's settings come
back exactly as they were: after the keys, after Ctrl-C, SIGTERM and SIGHUP,
and around Ctrl-Z followed by a continue.
"""
import fcntl
import os
import pty
import select
import signal
import sys
import termios
import time

INVITATION = b"Appuyez sur une touche pour continuer..."


def coquille(programme, esclave, rapport):
    """The child side: a tiny job-control shell that runs the program in the foreground.

    A program alone in its session would be an orphaned process group, whose stop
    signals the kernel discards; under this shell Ctrl-Z stops it as under a real one.
    Reports the program's pid, then 'S' at every stop, on the pipe `rapport`.
    """
    os.setsid()
    fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(esclave, fd)
    jeu = os.fork()
    if jeu == 0:
        os.setpgid(0, 0)
        os.execv(programme, [programme])
    os.setpgid(jeu, jeu)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, jeu)
    os.write(rapport, f"{jeu}\n".encode())
    while True:
        _, etat = os.waitpid(jeu, os.WUNTRACED)
        if os.WIFSTOPPED(etat):
            os.write(rapport, b"S")
            continue
        os._exit(os.WEXITSTATUS(etat) if os.WIFEXITED(etat) else 128 + os.WTERMSIG(etat))


class Session:
    def __init__(self, programme):
        self.maitre, self.esclave = pty.openpty()
        self.avant = termios.tcgetattr(self.esclave)
        self.lu = b""
        lecture, ecriture = os.pipe()
        self.shell = os.fork()
        if self.shell == 0:
            try:
                os.close(lecture)
                coquille(programme, self.esclave, ecriture)
            finally:
                os._exit(127)
        os.close(ecriture)
        self.rapport = os.fdopen(lecture, "rb", buffering=0)
        self.pid = int(self.rapport.readline())

    def arret(self):
        """Waits until the shell reports the program stopped."""
        verifier(self.rapport.read(1) == b"S", "the program did not stop")

    def attendre(self, motif, delai=10.0):
        fin = time.monotonic() + delai
        while motif not in self.lu:
            reste = fin - time.monotonic()
            if reste <= 0:
                raise AssertionError(f"never saw {motif!r}; saw {self.lu!r}")
            prets, _, _ = select.select([self.maitre], [], [], reste)
            if prets:
                self.lu += os.read(self.maitre, 4096)

    def calme(self, delai=0.3):
        """What arrives within a short delay: nothing, while the program waits."""
        debut = len(self.lu)
        fin = time.monotonic() + delai
        while (reste := fin - time.monotonic()) > 0:
            prets, _, _ = select.select([self.maitre], [], [], reste)
            if prets:
                self.lu += os.read(self.maitre, 4096)
        return self.lu[debut:]

    def taper(self, octets):
        os.write(self.maitre, octets)

    def reglages(self):
        return termios.tcgetattr(self.esclave)

    def fermer(self, delai=10.0):
        """Waits for the end; keeps the settings the program left in `apres`.

        Returns the exit status, or 128 plus the signal that ended the program.
        """
        try:
            fin = time.monotonic() + delai
            while (fini := os.waitpid(self.shell, os.WNOHANG))[0] == 0:
                if time.monotonic() > fin:
                    os.killpg(self.pid, signal.SIGKILL)
                    raise AssertionError("the program did not end")
                time.sleep(0.02)
            self.apres = self.reglages()
        finally:
            os.close(self.maitre)
            os.close(self.esclave)
            self.rapport.close()
        return os.waitstatus_to_exitcode(fini[1])


def verifier(condition, message):
    if not condition:
        raise AssertionError(message)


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


def signal_pendant_la_pause(programme, envoyer, numero):
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    envoyer(s)
    statut = s.fermer()
    verifier(statut == 128 + numero, f"exit status {statut}, expected signal {numero}")
    verifier(s.apres == s.avant, "the terminal settings changed")


def suspension_puis_reprise(programme):
    s = Session(programme)
    s.attendre(b"A" + INVITATION)
    en_attente = s.reglages()
    verifier(not en_attente[3] & (termios.ICANON | termios.ECHO), "no key-wait mode")
    s.taper(b"\x1a")
    s.arret()
    verifier(s.reglages() == s.avant, "the settings were not restored while stopped")
    os.killpg(s.pid, signal.SIGCONT)
    time.sleep(0.3)
    verifier(s.reglages() == en_attente, "the key wait did not resume in its mode")
    s.taper(b"x")
    s.attendre(b"B" + INVITATION)
    s.taper(b"k")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def main():
    programme = sys.argv[1]
    cas = {
        "une touche a la fois": lambda: une_touche_a_la_fois(programme),
        "Ctrl-C": lambda: signal_pendant_la_pause(
            programme, lambda s: s.taper(b"\x03"), signal.SIGINT),
        "SIGTERM": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGTERM), signal.SIGTERM),
        "SIGHUP": lambda: signal_pendant_la_pause(
            programme, lambda s: os.kill(s.pid, signal.SIGHUP), signal.SIGHUP),
        "Ctrl-Z puis reprise": lambda: suspension_puis_reprise(programme),
    }
    echecs = 0
    for nom, essai in cas.items():
        try:
            essai()
            print(f"ok: {nom}")
        except AssertionError as erreur:
            echecs += 1
            print(f"FAILED: {nom}: {erreur}")
    print(f"{len(cas) - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

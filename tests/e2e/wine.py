#!/usr/bin/env python3
"""Plays the Windows builds under Wine, through a pipe and in a console.

usage: wine.py WINDOWS_BUILD_DIR POSIX_BUILD_DIR

Through a pipe "pause" and "CLS" do nothing on Windows as on POSIX, so every
scripted game gives its POSIX transcript byte for byte: as written, with CR LF
line ends, with CR LF after a UTF-8 byte order mark (a file Notepad saved), and
with a line "1\\r\\r" before every answer, whose carriage return
that is not part of a CR LF makes it a refused line on both systems (there the
transcript is the POSIX program's own on the same input).

In a pseudo-terminal Wine gives the program a console: there "pause" shows the
game's own invitation and waits for a key, which no report of the mouse or the
focus ends, as on POSIX, and a short game is played to its end.
"""
import os
import pty
import subprocess
import sys
import tempfile
import time

from tests.e2e.ecran import INVITATION, RAPPORTS, Ecran
from tests.e2e.fixtures import (FIXTURES, LOCALE_C, MARQUE_UTF8, derniere_ligne, ecart, environnement_en_locale,
                      locale, par_tube as transcript_par_tube, texte)
from tests.e2e.liste_fixtures import hors_hasard

def comparer(nom, fini, attendu):
    if fini.returncode == 1 and fini.stdout == attendu:
        print(f"ok: {nom}")
        return 0
    print(f"FAILED: {nom}: status {fini.returncode}, {ecart(fini.stdout, attendu)}")
    return 1


def jouer(commande, entree, env):
    with tempfile.TemporaryFile() as fichier:
        fichier.write(entree)
        fichier.seek(0)
        return subprocess.run(commande, stdin=fichier, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=env, timeout=120)


def par_tube(windows, posix, env_wine):
    echecs = 0
    total = 0
    for cas in hors_hasard():
        env = environnement_en_locale(locale(cas), base=env_wine)
        jeu = cas.split("/")[0]
        exe = os.path.join(windows, jeu, jeu + ".exe")
        attendu = transcript_par_tube(os.path.join(FIXTURES, cas + ".sortie"))
        with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
            script = f.read()
        crlf = script.replace(b"\n", b"\r\n")
        for nom, entree in ((cas, script), (cas + " (CR LF)", crlf),
                            (cas + " (byte order mark, CR LF)", MARQUE_UTF8 + crlf)):
            total += 1
            echecs += comparer(nom, jouer(["wine", exe], entree, env), attendu)
        egare = b"".join(b"1\r\r\n" + ligne for ligne in script.splitlines(keepends=True))
        reference = jouer([os.path.join(posix, jeu, jeu)], egare, env)
        total += 1
        echecs += comparer(cas + " (stray CR)", jouer(["wine", exe], egare, env), reference.stdout)
    return total, echecs


COLONNES = 80  # Wine's console in a pseudo-terminal of no size


def vu_en_console(t):
    """The end of a text as Wine's console shows it: its last line, tabs expanded,
    cut in rows of the console's width, and of these the last that holds more
    than blanks, without them (the console moves the cursor over blanks at the
    end of a row, and breaks the line between rows)."""
    ligne = derniere_ligne(t).expandtabs(8)
    rangees = [ligne[i:i + COLONNES] for i in range(0, len(ligne), COLONNES)]
    return next(r.strip() for r in reversed(rangees) if r.strip())


def multiheap(nom):
    """A text of multiheap's catalogue, French, as the console shows its end."""
    return vu_en_console(texte(nom, catalogue="multiheap"))


class Console(Ecran):
    """A Windows program under Wine in a pseudo-terminal, which Wine makes its console."""

    def __init__(self, exe, env):
        pid, maitre = pty.fork()
        if pid == 0:
            os.execvpe("wine", ["wine", exe], env)
        super().__init__(maitre)
        self.pid = pid

    def attendre(self, motif, delai=60.0):
        super().attendre(motif, delai)

    def fermer(self):
        fin = time.monotonic() + 60
        while (fini := os.waitpid(self.pid, os.WNOHANG))[0] == 0:
            self.lire(0.1)
            if time.monotonic() > fin:
                os.kill(self.pid, 9)
                raise AssertionError("the program did not end")
        os.close(self.maitre)
        return os.waitstatus_to_exitcode(fini[1])


def en_console(windows, env):
    """One heap of one match, the player first: the wait, a key, and the player wins."""
    c = Console(os.path.join(windows, "multiheap", "multiheap.exe"), env)
    try:
        for nom, reponse in [("question_affichage", b"1\r"), ("question_config", b"2\r"),
                             ("question_paquets", b"1\r"), ("question_taille", b"1\r"),
                             ("question_dernier", b"1\r"), ("question_premier", b"1\r"),
                             ("question_nombre", b"1\r"), ("question_paquet", b"1\r")]:
            c.attendre(multiheap(nom))
            c.lire(0.3)
            os.write(c.maitre, reponse)
        c.attendre(INVITATION)
        gagne = multiheap("resultat_gagne")
        if gagne in c.calme(2.0):
            raise AssertionError("the game went on without a key")
        # The terminal's reports, which Wine's console passes on as key presses, are
        # no key here either.
        for nom, evenements in RAPPORTS:
            for evenement in evenements:
                os.write(c.maitre, evenement)
                time.sleep(0.05)
            if gagne in c.calme(0.6):
                raise AssertionError(f"a report ended the wait: {nom}")
        os.write(c.maitre, b"x")
        c.attendre(gagne)
        for nom in ("question_rejouer", "question_recommencer"):
            c.attendre(multiheap(nom))
            c.lire(0.3)
            os.write(c.maitre, b"0\r")
        statut = c.fermer()
        if statut != 1:
            raise AssertionError(f"exit status {statut}, expected 1")
        # The command interpreter's own "pause" says "Press any key to continue . . ."
        # (spaced dots, in every language of Windows'), which the games never write.
        if b"Press any key to continue . . ." in c.lu:
            raise AssertionError("the command interpreter's invitation was shown")
        print("ok: a console game under Wine")
        return 0
    except AssertionError as erreur:
        print(f"FAILED: a console game under Wine: {erreur}")
        os.kill(c.pid, 9)
        return 1


def preparer_prefixe(env):
    """Makes the Wine prefix that `env` names ready, once, before any program runs in
    it: the one place the harnesses and the benchmark boot one. What Wine says then (a
    fresh prefix's notes on its missing 32-bit half and X server, which these console
    programs need neither of) goes to wineboot.log in the prefix, and is shown if the
    boot fails."""
    prefixe = env.get("WINEPREFIX") or os.path.join(env.get("HOME", "/"), ".wine")
    journal = os.path.join(prefixe, "wineboot.log")
    os.makedirs(prefixe, exist_ok=True)
    with open(journal, "w+b") as sortie:
        fini = subprocess.run(["wineboot", "-i"], env=env, stdout=sortie, stderr=subprocess.STDOUT, timeout=300)
        if fini.returncode != 0:
            sortie.seek(0)
            sys.stdout.write(sortie.read().decode(errors="replace"))
            raise RuntimeError(f"wineboot -i: status {fini.returncode} (its output above, and in {journal})")


def main():
    windows, posix = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as nouveau:
        # A fresh prefix, unless the caller has made one.
        prefixe = os.environ.get("WINEPREFIX", nouveau)
        # The transcripts are French: the C locale's, whatever the developer's.
        env = environnement_en_locale(dict(LOCALE_C, WINEDEBUG="-all", WINEPREFIX=prefixe))
        preparer_prefixe(env)
        total, echecs = par_tube(windows, posix, env)
        total += 1
        echecs += en_console(windows, env)
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

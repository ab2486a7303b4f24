#!/usr/bin/env python3
"""Plays a scripted game in a pseudo-terminal and compares what the terminal
receives with its transcript, byte for byte.

usage: ecran_fixtures.py PROGRAM INPUT TRANSCRIPT [--un-octet]

Through a pipe "pause" and "CLS" write nothing; here they do what a player sees:
the transcript's <pause> is the invitation, then, once a key is pressed, a line
end; its <CLS> the clear's escape codes; and each line end comes as CR LF (the
terminal's ONLCR). The terminal's echo is off before the program starts, so that
all the master side reads is the program's own output.

The driver types only while the program waits: one key at a key wait, which must
fall where the transcript has a pause, one line of INPUT at a question, and at a
question past the last line the end of input (Ctrl-D on an empty line). It knows
the program waits when it sleeps (its state in /proc) with its output quiet and
has read all it was typed (its read calls in /proc): so a slow machine only makes
the game slower; a key wait from a question by the terminal's mode (a key wait
leaves the canonical mode). The program must end with exit status 1 and the terminal's
settings as it found them.

A French fixture plays in the C locale, a translated one (NAME_LL) in LL's UTF-8
locale; with --un-octet, in LL's single-byte one (Latin-1, KOI8-R: see
fixtures.JEU_D_UN_OCTET), the transcript converted, what the set lacks spelled in
ASCII. The key at each pause is a letter of the language as the set writes it.
"""
import fcntl
import os
import pty
import subprocess
import sys
import termios
import time

from tests.e2e.ecran import EFFACEMENT, Ecran
from tests.e2e.fixtures import JEU_D_UN_OCTET, ecart, en_un_octet, environnement_en_locale, langue_du_cas, locale, texte

CTRL_D = b"\x04"

CALME = 0.05  # how long the output must stay quiet at a wait, in seconds
PATIENCE = 3.0  # how long the bytes a wait must show may lag while the program sleeps
DUREE_MAX = 60.0  # the whole game's bound, however loaded the machine

# The territory of a language's locale where it is not the code in capitals.
TERRITOIRES = {"en": "US"}


class Echec(Exception):
    pass


def a_l_ecran(octets):
    """Text as the terminal passes it on: each line end as CR LF."""
    return octets.replace(b"\n", b"\r\n")


def flux_attendu(transcript, invitation):
    """What the terminal must receive, and the offsets in it at which a key wait
    has shown its invitation: there the program waits for a key."""
    flux, attentes = b"", []
    morceaux = transcript.split(b"<pause>")
    for i, morceau in enumerate(morceaux):
        flux += a_l_ecran(morceau.replace(b"<CLS>", EFFACEMENT))
        if i + 1 < len(morceaux):
            flux += a_l_ecran(invitation)
            attentes.append(len(flux))
            flux += b"\r\n"
    return flux, attentes


def vers_le_jeu(octets, jeu):
    """UTF-8 text in the locale's set: itself in UTF-8, else each character in the
    single-byte set, or spelled in ASCII where the set lacks it."""
    return octets if jeu == "UTF-8" else en_un_octet(octets, jeu)


def touche_de_la_langue(langue, jeu):
    """A key of the language's keyboard: the invitation's first letter beyond ASCII
    that the set can write, else its first letter; in the set's bytes."""
    lettres = [c for c in texte("invitation_pause", langue).decode().lower() if c.isalpha()]
    def ecrite(c):
        try:
            return c.encode("utf-8" if jeu == "UTF-8" else jeu)
        except UnicodeEncodeError:
            return None
    propres = [c for c in lettres if ord(c) > 127 and ecrite(c)]
    return ecrite((propres or lettres)[0])


def jeu_du_cas(cas, un_octet):
    """The character set the case plays in: its language's single-byte one with
    `un_octet`, else UTF-8 (the keys of the C locale come in UTF-8 too)."""
    code = langue_du_cas(cas)
    return JEU_D_UN_OCTET[code] if un_octet and code else "UTF-8"


def environnement(cas, jeu):
    """The case's locale, named as a system names it (ru_RU.KOI8-R), and TERM a
    terminal that can clear, whatever the developer's."""
    code = langue_du_cas(cas)
    variables = dict(locale(cas), TERM="xterm")
    if code is not None:
        variables.update(LC_CTYPE="", LANG=f"{code}_{TERRITOIRES.get(code, code.upper())}.{jeu}")
    return environnement_en_locale(variables)


def endormi(pid):
    """Whether the process sleeps in a call: at a wait, nothing else keeps it asleep."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] == b"S"
    except (FileNotFoundError, ProcessLookupError):
        return False


def lectures(pid):
    """What the process has read so far, from /proc: its bytes, and its read calls."""
    try:
        with open(f"/proc/{pid}/io", "rb") as f:
            champs = dict(l.split(b":") for l in f)
        return int(champs[b"rchar"]), int(champs[b"syscr"])
    except (FileNotFoundError, ProcessLookupError):
        return None


class Partie:
    """The program on the slave side of a new pseudo-terminal, its echo off."""

    def __init__(self, programme, env, attendu):
        self.attendu = attendu
        maitre, self.esclave = pty.openpty()
        reglages = termios.tcgetattr(self.esclave)
        reglages[3] &= ~termios.ECHO
        termios.tcsetattr(self.esclave, termios.TCSANOW, reglages)
        self.avant = termios.tcgetattr(self.esclave)
        self.ecran = Ecran(maitre)
        # In a session of its own whose terminal is this one: in the foreground.
        self.jeu = subprocess.Popen([programme], stdin=self.esclave, stdout=self.esclave,
                                    stderr=self.esclave, start_new_session=True, env=env,
                                    preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.compte = None  # what the program had read when it was last typed to
        self.tapes = 0  # how many bytes it was typed then, that a read hands over
        self.fin = time.monotonic() + DUREE_MAX

    def taper(self, octets):
        self.compte = lectures(self.jeu.pid)
        self.tapes = len(octets) - octets.count(CTRL_D)
        os.write(self.ecran.maitre, octets)

    def a_tout_lu(self):
        """Whether the program has read what it was last typed: every byte of it, in
        one read call at least (the one that gives the end of input reads nothing).
        Until then it may sleep in a wait that the typing has not reached yet."""
        if self.compte is None:
            return True
        maintenant = lectures(self.jeu.pid)
        return (maintenant is not None and maintenant[0] >= self.compte[0] + self.tapes
                and maintenant[1] > self.compte[1])

    def attente(self):
        """Reads until the program waits: it has read what it was typed, and sleeps,
        its output quiet. "touche" at a key wait, "question" at a question, None
        once it has ended."""
        while True:
            if time.monotonic() > self.fin:
                raise Echec(f"no wait nor end within {DUREE_MAX:g} s; got {self.ecran.lu[-80:]!r}")
            self.calme()
            if self.jeu.poll() is not None:
                self.calme()  # what the terminal still holds
                return None
            if endormi(self.jeu.pid) and self.a_tout_lu():
                canonique = termios.tcgetattr(self.esclave)[3] & termios.ICANON
                return "question" if canonique else "touche"

    def lire(self, delai):
        """Reads what comes within `delai` seconds; fails as soon as it parts from
        the transcript."""
        avant = len(self.ecran.lu)
        self.ecran.lire(delai)
        lu = self.ecran.lu
        if lu[avant:] != self.attendu[avant:len(lu)]:
            raise Echec(f"the terminal got other bytes than the transcript's: {ecart(lu, self.attendu, 80)}")

    def calme(self):
        """Reads until nothing has come for CALME seconds."""
        dernier, taille = time.monotonic(), len(self.ecran.lu)
        while time.monotonic() - dernier < CALME:
            self.lire(0.01)
            if len(self.ecran.lu) != taille:
                dernier, taille = time.monotonic(), len(self.ecran.lu)

    def recevoir(self, taille, quoi):
        """Reads until the terminal has received `taille` bytes of the transcript;
        fails if the program waits without them, nothing having come for PATIENCE
        seconds (`quoi` says what was due)."""
        dernier, recu = time.monotonic(), len(self.ecran.lu)
        while len(self.ecran.lu) < taille:
            if len(self.ecran.lu) != recu:
                dernier, recu = time.monotonic(), len(self.ecran.lu)
            attend = endormi(self.jeu.pid) and self.a_tout_lu()
            if time.monotonic() > self.fin or (attend and time.monotonic() - dernier > PATIENCE):
                raise Echec(f"{quoi} never came: the terminal got {recu} bytes of {taille}, "
                            f"ending {self.ecran.lu[-80:]!r}")
            if self.jeu.poll() is not None and len(self.ecran.lu) == recu:
                self.calme()
                if len(self.ecran.lu) == recu:
                    raise Echec(f"the program ended before {quoi}: {ecart(self.ecran.lu, self.attendu, 80)}")
            self.lire(0.02)

    def fermer(self):
        if self.jeu.poll() is None:
            self.jeu.kill()
        self.jeu.wait()
        os.close(self.ecran.maitre)
        os.close(self.esclave)


def jouer(partie, lignes, attentes, touche):
    """Plays the game: a key at each key wait, a line at each question. Returns the
    exit status."""
    pause, fin_tapee = 0, False
    while (etat := partie.attente()) is not None:
        lu = partie.ecran.lu
        if etat == "touche":
            if pause == len(attentes):
                raise Echec(f"a key wait that the transcript does not have, after {lu[-80:]!r}")
            # The invitation may still be on its way; nothing may follow it.
            partie.recevoir(attentes[pause], f"the invitation of pause {pause + 1}")
            partie.calme()
            if len(partie.ecran.lu) != attentes[pause]:
                raise Echec(f"the program went on past pause {pause + 1} without a key: "
                            f"{partie.ecran.lu[attentes[pause] - 40:]!r}")
            partie.taper(touche)
            # The wait is over once its line end is out: its last moment, when it
            # takes what comes with the key, is no wait for the next one.
            partie.recevoir(attentes[pause] + len(b"\r\n"),
                            f"the line end after the key of pause {pause + 1}")
            pause += 1
            continue
        if pause < len(attentes) and len(lu) >= attentes[pause]:
            raise Echec(f"a question where the transcript has pause {pause + 1}: the pause did not "
                        f"wait for a key; the terminal got {lu[-80:]!r}")
        if lignes:
            ligne = lignes.pop(0)
            # A last line with no line end: Ctrl-D hands it over, a second one ends the input.
            partie.taper(ligne if ligne.endswith(b"\n") else ligne + CTRL_D + CTRL_D)
        elif not fin_tapee:
            partie.taper(CTRL_D)
            fin_tapee = True
        else:
            raise Echec("the program still asks after the end of input")
    if pause < len(attentes):
        raise Echec(f"the program ended with {len(attentes) - pause} pauses of the transcript not waited")
    return partie.jeu.returncode


def main():
    programme, entree, sortie = sys.argv[1:4]
    un_octet = sys.argv[4:] == ["--un-octet"]
    cas = os.path.basename(entree)[:-len(".entree")]
    with open(entree, "rb") as f:
        lignes = f.read().splitlines(keepends=True)
    with open(sortie, "rb") as f:
        transcript = f.read()
    jeu = jeu_du_cas(cas, un_octet)
    env = environnement(cas, jeu)
    langue = langue_du_cas(cas)
    attendu, attentes = flux_attendu(vers_le_jeu(transcript, jeu),
                                     vers_le_jeu(texte("invitation_pause", langue), jeu))
    touche = touche_de_la_langue(langue, jeu)
    debut = time.monotonic()
    partie = Partie(programme, env, attendu)
    try:
        statut = jouer(partie, lignes, attentes, touche)
        apres = termios.tcgetattr(partie.esclave)
    except Echec as echec:
        print(f"FAILED: {echec}")
        return 1
    finally:
        partie.fermer()
    recu = partie.ecran.lu
    erreurs = []
    if statut != 1:
        erreurs.append(f"exit status {statut}, expected 1")
    if apres != partie.avant:
        erreurs.append("the terminal settings changed")
    if recu != attendu:
        erreurs.append(f"the terminal got {ecart(recu, attendu, 80)}")
    for erreur in erreurs:
        print(f"FAILED: {erreur}")
    if not erreurs:
        print(f"ok: {len(attentes)} pauses, {len(recu)} bytes in {time.monotonic() - debut:.1f} s")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())

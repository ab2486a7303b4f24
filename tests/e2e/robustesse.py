#!/usr/bin/env python3
"""What a script piped into a game cannot break.

usage: robustesse.py PROGRAM COMPLETE_SCRIPT BOARD_SCRIPT

COMPLETE_SCRIPT is a whole session that goes through every question and ends with
the player quitting; BOARD_SCRIPT one whose board alone is larger than a pipe
holds (the game's grande_planche.lignes in its fixtures' folder). Every case runs the built program through pipes, with a
time bound, and checks that it says nothing on standard error:

- end of input after every line, and inside lines: the end-of-input line last,
  exit status 1;
- hostile lines (every byte, NUL, invalid UTF-8, CR LF, numbers past 32 bits)
  before every answer: the same transcript as plain refused lines;
- the whole script with CR LF line ends: the same transcript;
- a 10 MB line and a million refused answers at the first question: refused,
  with a peak resident size that does not grow with them;
- standard output closed or a pipe that its reader closes: a prompt end;
- a non-blocking input with a slow writer, and a non-blocking output with a slow
  reader: the transcript of a blocking run.
"""
import array
import concurrent.futures
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

from tests.e2e.fixtures import FIN_SAISIE, LOCALE_C, fixer_la_locale

# The transcripts are French, the C locale's, whatever the developer's: this process's
# whole locale, which every run of the game inherits.
fixer_la_locale(LOCALE_C)

DELAI = 60

# Lines that no question accepts: each must act as a plain refused line.
HOSTILES = (
    [bytes([b]) for b in range(256) if b != 0x0A and not 0x30 <= b <= 0x39]
    + [
        bytes(b for b in range(256) if b != 0x0A),
        b"\x00",
        b"1\x00",
        b"\x001",
        b"\xff\xfe\xc3\x28\xe2\x82",
        b"\xc3\xa9",
        b"1\r\r",
        b"\r1",
        b"2147483648",
        b"+2147483648",
        b"99999999999",
        b"9" * 30,
        b"0" * 30 + b"1",
        b"-2147483648",
        b"1" * 500,
    ]
)


class Echec(Exception):
    pass


def lancer(programme, entree, sortie=subprocess.PIPE, **options):
    """Runs the program on `entree`; returns (status, stdout, stderr)."""
    with tempfile.TemporaryFile() as f:
        f.write(entree)
        f.seek(0)
        p = subprocess.Popen([programme], stdin=f, stdout=sortie, stderr=subprocess.PIPE,
                             **options)
        try:
            sortie_lue, erreurs = p.communicate(timeout=DELAI)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            raise Echec(f"no end within {DELAI} s")
    return p.returncode, sortie_lue, erreurs


def pic_memoire(programme, entree):
    """The program's peak resident size (KiB) once it has read all of `entree`.

    Read from /proc while the program waits for more input, so that it measures
    this program alone and not the process it was started from.
    """
    p = subprocess.Popen([programme], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    try:
        ecrivain = threading.Thread(target=lambda: p.stdin.write(entree))
        ecrivain.start()
        ecrivain.join(DELAI)
        fin = time.monotonic() + DELAI
        while True:
            reste = array.array("i", [0])
            fcntl.ioctl(p.stdin.fileno(), termios.FIONREAD, reste)
            with open(f"/proc/{p.pid}/stat") as f:
                etat = f.read().rsplit(")", 1)[1].split()[0]
            if reste[0] == 0 and etat == "S":
                break
            if time.monotonic() > fin:
                raise Echec("the input was never read")
            time.sleep(0.05)
        with open(f"/proc/{p.pid}/status") as f:
            pic = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
    finally:
        p.stdin.close()
        erreurs = p.stderr.read()
        p.wait(timeout=DELAI)
    return p.returncode, erreurs, pic


def sans_erreur(erreurs, cas):
    if erreurs:
        raise Echec(f"{cas}: standard error: {erreurs[:500]!r}")


def coupures(programme, lignes):
    """Every prefix of the script ends on the end-of-input line with status 1."""
    points = []
    for k in range(len(lignes)):
        points.append(b"".join(lignes[:k]))
        if len(lignes[k]) > 2:
            points.append(b"".join(lignes[:k]) + lignes[k][:1])  # inside a line
            points.append(b"".join(lignes[:k]) + lignes[k][:-1])  # all but the line end

    def un(prefixe):
        statut, sortie, erreurs = lancer(programme, prefixe)
        cas = f"cut after {len(prefixe)} bytes"
        sans_erreur(erreurs, cas)
        if statut != 1 or not sortie.endswith(FIN_SAISIE):
            raise Echec(f"{cas}: status {statut}, ends {sortie[-80:]!r}")
        if sortie.count(FIN_SAISIE) != 1:
            raise Echec(f"{cas}: the end-of-input line came more than once")

    return points, un


def hostiles(programme, lignes):
    """Hostile lines before answer k give the transcript of as many plain refused lines."""
    bloc = b"".join(h + b"\n" for h in HOSTILES)
    refus = b"x\n" * len(HOSTILES)

    def un(k):
        avant, apres = b"".join(lignes[:k]), b"".join(lignes[k:])
        a = lancer(programme, avant + bloc + apres)
        b = lancer(programme, avant + refus + apres)
        cas = f"hostile lines before line {k + 1}"
        sans_erreur(a[2], cas)
        if a[0] != 1 or a[:2] != b[:2]:
            p = next((i for i, (x, y) in enumerate(zip(a[1], b[1])) if x != y), None)
            raise Echec(f"{cas}: status {a[0]}, transcripts differ at byte {p}")

    return list(range(len(lignes))), un


def fins_de_ligne_windows(programme, lignes):
    script = b"".join(lignes)
    a = lancer(programme, script)
    b = lancer(programme, script.replace(b"\n", b"\r\n"))
    sans_erreur(b[2], "CR LF")
    if a[:2] != b[:2] or a[0] != 1:
        raise Echec("CR LF line ends changed the dialogue")


def memoire(programme, lignes):
    """A 10 MB line and a million refused answers leave the peak resident size flat."""
    _, _, reference = pic_memoire(programme, b"x\n")
    for nom, entree in (("a 10 MB line", b"1" * 10_000_000 + b"\n"),
                        ("a million refused answers", b"x\n" * 1_000_000)):
        statut, erreurs, rss = pic_memoire(programme, entree)
        sans_erreur(erreurs, nom)
        if statut != 1:
            raise Echec(f"{nom}: status {statut}")
        if rss > reference + 1024:
            raise Echec(f"{nom}: peak resident size {rss} KiB against {reference} KiB")


def sorties_fautives(programme, lignes):
    # Standard output closed: the first prompt fails and the program ends.
    p = subprocess.run([programme], input=b"".join(lignes), stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=DELAI,
                       preexec_fn=lambda: os.close(1))
    if p.returncode != 1:
        raise Echec(f"standard output closed: status {p.returncode}")
    # A reader that leaves after 100 bytes of an endless game, with SIGPIPE left at
    # its default action and with SIGPIPE ignored (then the writes fail with EPIPE).
    for ignore in (False, True):
        lecteur, ecrivain = os.pipe()
        entree = subprocess.Popen(["sh", "-c", "while :; do echo 1; done"],
                                  stdout=subprocess.PIPE)
        jeu = subprocess.Popen(
            [programme], stdin=entree.stdout, stdout=ecrivain, stderr=subprocess.PIPE,
            preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignore
            else None)
        os.close(ecrivain)
        os.read(lecteur, 100)
        os.close(lecteur)
        try:
            _, erreurs = jeu.communicate(timeout=DELAI)
        finally:
            entree.kill()
            entree.wait()
        attendu = 1 if ignore else -signal.SIGPIPE
        if jeu.returncode != attendu:
            raise Echec(f"broken pipe (SIGPIPE ignored: {ignore}): status {jeu.returncode}")
        sans_erreur(erreurs, "broken pipe")


def flux_non_bloquants(programme, lignes, grande):
    """A non-blocking input whose writer is slow, and a non-blocking output whose
    reader is slow (under the board of the script `grande`, larger than a pipe
    holds), give the transcript of a blocking run, byte for byte."""
    script = b"".join(lignes)
    _, attendu, _ = lancer(programme, script)
    lecteur, ecrivain = os.pipe()
    os.set_blocking(lecteur, False)
    jeu = subprocess.Popen([programme], stdin=lecteur, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    os.close(lecteur)
    try:
        for ligne in lignes:
            time.sleep(0.005)
            os.write(ecrivain, ligne)
    except BrokenPipeError:
        pass  # the program ended early: the transcript tells
    os.close(ecrivain)
    sortie, erreurs = jeu.communicate(timeout=DELAI)
    if jeu.returncode != 1 or sortie != attendu:
        raise Echec(f"non-blocking input: status {jeu.returncode}, {len(sortie)} bytes "
                    f"of {len(attendu)}")
    sans_erreur(erreurs, "non-blocking input")

    _, attendu, _ = lancer(programme, grande)
    lecteur, ecrivain = os.pipe()
    os.set_blocking(ecrivain, False)
    jeu = subprocess.Popen([programme], stdin=subprocess.PIPE, stdout=ecrivain,
                           stderr=subprocess.PIPE)
    os.close(ecrivain)
    jeu.stdin.write(grande)
    jeu.stdin.close()
    time.sleep(1)
    recu = b""
    while morceau := os.read(lecteur, 1 << 16):
        recu += morceau
    os.close(lecteur)
    jeu.wait(timeout=DELAI)
    erreurs = jeu.stderr.read()
    jeu.stderr.close()
    if jeu.returncode != 1 or recu != attendu:
        raise Echec(f"non-blocking output: status {jeu.returncode}, {len(recu)} bytes "
                    f"of {len(attendu)}")
    sans_erreur(erreurs, "non-blocking output")


def main():
    programme, script, planche = sys.argv[1:4]
    with open(script, "rb") as f:
        lignes = f.read().splitlines(keepends=True)
    with open(planche, "rb") as f:
        grande = f.read()
    statut, sortie, erreurs = lancer(programme, b"".join(lignes))
    if statut != 1 or FIN_SAISIE in sortie or erreurs:
        print(f"FAILED: the complete script does not end by the player's answers ({statut})")
        return 1

    echecs = 0
    total = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for nom, preparer in (("end of input", coupures), ("hostile lines", hostiles)):
            points, un = preparer(programme, lignes)
            for futur, point in [(pool.submit(un, p), p) for p in points]:
                total += 1
                try:
                    futur.result()
                except Echec as e:
                    echecs += 1
                    print(f"FAILED: {nom}: {e}")
            print(f"{nom}: {len(points)} runs")
    for nom, cas in (("CR LF line ends", fins_de_ligne_windows), ("memory", memoire),
                     ("output faults", sorties_fautives),
                     ("non-blocking streams", lambda p, l: flux_non_bloquants(p, l, grande))):
        total += 1
        try:
            cas(programme, lignes)
            print(f"ok: {nom}")
        except (Echec, subprocess.TimeoutExpired) as e:
            echecs += 1
            print(f"FAILED: {nom}: {e}")
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The command line of a game, as GNU programs answer it.

usage: arguments.py PROGRAM [wine]

Each case gives the arguments, the stream that must hold the answer (the other
one staying empty), the exit status, and whether the game started. With `wine`
the program is a Windows build, run under Wine. The input is empty, so a game
that starts ends at once on the end-of-input line, with status 1. Then --help and
--version to a full disk (/dev/full): status 1 and a write error on stderr.
"""
import os
import subprocess
import sys

from fixtures import FIN_SAISIE

os.environ["LC_ALL"] = "C"  # the transcripts are French: the C locale, whatever the developer's

INTRODUCTION = b"JEUX de NIM"


def cas(nom):
    return [
        # arguments, stream, status, game started, text the answer holds
        ([], "stdout", 1, True, FIN_SAISIE.strip()),
        (["--help"], "stdout", 0, False, f"Usage : {nom} [OPTION]".encode()),
        (["--version"], "stdout", 0, False, f"{nom} (nim-allumettes) ".encode()),
        (["--aide"], "stderr", 2, False, b"option non reconnue '--aide'"),
        (["-x"], "stderr", 2, False, b"option non reconnue '-x'"),
        (["partie"], "stderr", 2, False, b"argument en trop 'partie'"),
        (["--help", "partie"], "stdout", 0, False, b"--version  affiche la version"),
        (["--", "--help"], "stderr", 2, False, b"argument en trop '--help'"),
    ]


def main():
    programme = sys.argv[1]
    sous_wine = len(sys.argv) > 2 and sys.argv[2] == "wine"
    nom = os.path.basename(programme).removesuffix(".exe")
    commande = ["wine", programme] if sous_wine else [programme]
    env = dict(os.environ, WINEDEBUG="-all")
    echecs = 0
    table = cas(nom)
    for arguments, flux, statut, partie, texte in table:
        fini = subprocess.run(commande + arguments, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120, env=env)
        sorties = {"stdout": fini.stdout, "stderr": fini.stderr}
        autre = sorties["stderr" if flux == "stdout" else "stdout"]
        erreurs = []
        if fini.returncode != statut:
            erreurs.append(f"status {fini.returncode}, expected {statut}")
        if texte not in sorties[flux]:
            erreurs.append(f"{flux} lacks {texte!r}: {sorties[flux][:200]!r}")
        if autre:
            erreurs.append(f"the other stream is not empty: {autre[:200]!r}")
        if (INTRODUCTION in fini.stdout) != partie:
            erreurs.append("the game started" if not partie else "the game did not start")
        if flux == "stderr" and sorties[flux].count(b"\n") != 2:
            erreurs.append("not one line naming the argument and one pointing to --help")
        if erreurs:
            echecs += 1
            print(f"FAILED: {nom} {' '.join(arguments)}: {'; '.join(erreurs)}")
        else:
            print(f"ok: {nom} {' '.join(arguments)}")
    plein = os.path.exists("/dev/full")
    for arguments in (["--help"], ["--version"]) if plein else ():
        with open("/dev/full", "wb") as disque_plein:
            fini = subprocess.run(commande + arguments, stdin=subprocess.DEVNULL,
                                  stdout=disque_plein, stderr=subprocess.PIPE, timeout=120, env=env)
        attendu = f"{nom} : erreur d'ecriture".encode()
        if fini.returncode != 1 or not fini.stderr.startswith(attendu) or fini.stderr.count(b"\n") != 1:
            echecs += 1
            print(f"FAILED: {nom} {arguments[0]} > /dev/full: status {fini.returncode}, "
                  f"stderr {fini.stderr[:200]!r}")
        else:
            print(f"ok: {nom} {arguments[0]} > /dev/full")
    total = len(table) + (2 if plein else 0)
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

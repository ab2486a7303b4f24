#!/usr/bin/env python3
"""Plays the Windows builds under Wine on scripted games and compares the transcripts.

usage: wine.py WINDOWS_BUILD_DIR

Each game reads its script from a file, as through a pipe whose writer is done.
The program's reader takes the whole script in its first read, so when the
command interpreter's "pause" reads the same standard input it finds it at its
end: it takes nothing and goes on at once (given a pipe that is still open, it
would wait there and take one character). The Windows scripts are therefore the
POSIX ones, unchanged. The transcript is the POSIX one but for what the
interpreter itself prints: its invitation for each "pause", with no line break
since no key was read, and nothing for "CLS" on an output that is not a console.
"""
import os
import subprocess
import sys
import tempfile

from fixtures import FIXTURES, hors_hasard

PAUSE_WINE = b"Press any key to continue... "
CAS = hors_hasard()


def main():
    construit = sys.argv[1]
    echecs = 0
    with tempfile.TemporaryDirectory() as prefixe:
        env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefixe, LANG="C", LC_ALL="C")
        subprocess.run(["wineboot", "-i"], env=env, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        for cas in CAS:
            jeu = cas.split("/")[0]
            exe = os.path.join(construit, jeu, jeu + ".exe")
            with open(os.path.join(FIXTURES, cas + ".sortie"), "rb") as f:
                attendu = f.read().replace(b"<pause>", PAUSE_WINE).replace(b"<CLS>", b"")
            with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
                script = f.read()
            # A script saved on Windows, with CR LF line ends, plays the same game.
            for nom, entree in ((cas, script), (cas + " (CR LF)", script.replace(b"\n", b"\r\n"))):
                with tempfile.TemporaryFile() as fichier:
                    fichier.write(entree)
                    fichier.seek(0)
                    fini = subprocess.run(["wine", exe], stdin=fichier, stdout=subprocess.PIPE,
                                          stderr=subprocess.DEVNULL, env=env, timeout=120)
                if fini.returncode == 1 and fini.stdout == attendu:
                    print(f"ok: {nom}")
                    continue
                echecs += 1
                p = next((i for i, (a, b) in enumerate(zip(fini.stdout, attendu)) if a != b),
                         min(len(fini.stdout), len(attendu)))
                print(f"FAILED: {nom}: status {fini.returncode}, differs at byte {p}")
                print("  got:     ", fini.stdout[max(0, p - 60):p + 60])
                print("  expected:", attendu[max(0, p - 60):p + 60])
    print(f"{2 * len(CAS) - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

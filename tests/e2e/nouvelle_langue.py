#!/usr/bin/env python3
"""A language from its PO files alone: copies the source tree, adds a language "xx"
whose PO files are copies of the English ones, with its line in LINGUAS and
nothing else, builds both games, and plays each English fixture under LANG=xx.UTF-8:
the transcript is the English one, byte for byte. Its title has letters of its
own: in a UTF-8 locale they come as they are, in a Latin-1 one converted, and
with no locale at all spelled in ASCII.

usage: nouvelle_langue.py SOURCE_FOLDER
       nouvelle_langue.py SOURCE_FOLDER --wine

With --wine, the Windows builds of the copy under Wine: in a console (a
pseudo-terminal, whose screen Wine draws from the console's own characters) the
title shows its letters, never as the bytes of a code page; redirected to a
file, the output is UTF-8.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from fixtures import FIXTURES, ecart, en_langue, hors_hasard, langue_du_cas, par_tube

CODE = "xx"
# The English title, and the new language's, with letters beyond ASCII: as each
# locale's character set shows it.
TITRE_ANGLAIS = "GAMES of NIM"
TITRE = "SPIELE mit Streichh\u00f6lzern \u2013 NIM"
LOCALES = {
    "UTF-8": (en_langue(CODE), TITRE.encode()),
    "ISO-8859-1": (dict(en_langue(CODE), LANG=f"{CODE}_XX.ISO-8859-1"), b"SPIELE mit Streichh\xf6lzern - NIM"),
    "sans locale": ({"LC_ALL": "", "LC_MESSAGES": "", "LANG": "", "LANGUAGE": CODE},
                    b"SPIELE mit Streichhoelzern - NIM"),
}


def copier(source, d):
    """The copy of the tree with the language added: its folder."""
    copie = os.path.join(d, "source")
    shutil.copytree(source, copie, ignore=shutil.ignore_patterns("build", ".git", "node_modules"))
    for anglais in glob.glob(os.path.join(copie, "*", "po", "en.po")):
        with open(anglais, encoding="utf-8") as f:
            texte = f.read()
        with open(os.path.join(os.path.dirname(anglais), f"{CODE}.po"), "w", encoding="utf-8") as f:
            f.write(texte.replace(TITRE_ANGLAIS, TITRE))
    with open(os.path.join(copie, "LINGUAS"), "a", encoding="utf-8") as f:
        f.write(f"{CODE}\n")
    return copie


def construire(copie, construction, *options):
    """Builds both games; the failure's end, or None."""
    for commande in (["cmake", "-S", copie, "-B", construction, "-DCMAKE_BUILD_TYPE=Release",
                      *options],
                     ["cmake", "--build", construction, "--target", "multiheap", "singleheap"]):
        fini = subprocess.run(commande, capture_output=True, text=True)
        if fini.returncode != 0:
            return f"{' '.join(commande[:2])}: {fini.stdout[-2000:]}{fini.stderr[-2000:]}"
    return None


def sous_wine(source):
    """The title in a Wine console and in a file."""
    from wine import Console
    with tempfile.TemporaryDirectory() as d:
        copie = copier(source, d)
        construction = os.path.join(d, "windows")
        echec = construire(copie, construction, f"-DCMAKE_TOOLCHAIN_FILE={copie}/cmake/mingw-w64.cmake")
        if echec:
            return [echec], 1
        exe = os.path.join(construction, "multiheap", "multiheap.exe")
        # The language by LANG, the terminal in UTF-8 by LC_CTYPE (an installed locale), as
        # Wine draws the console in it.
        env = dict(os.environ, WINEDEBUG="-all", **en_langue(CODE), LC_CTYPE="C.UTF-8")
        echecs = []
        c = Console(exe, env)
        try:
            c.attendre(b"Marienbad")
            if TITRE.encode() not in c.lu or "\u251c".encode() in c.lu:
                echecs.append(f"the console does not show {TITRE!r}: {c.lu[:300]!r}")
            c.lire(0.5)
            os.write(c.maitre, b"\x03")  # Ctrl-C: the console ends the game, as a player would
            c.fermer()
        except AssertionError as erreur:
            echecs.append(str(erreur))
            os.kill(c.pid, 9)
        with tempfile.TemporaryFile() as sortie:
            subprocess.run(["wine", exe], input=b"", stdout=sortie, stderr=subprocess.DEVNULL, env=env, timeout=120)
            sortie.seek(0)
            octets = sortie.read()
        if TITRE.encode() not in octets:
            echecs.append(f"a file does not get the title in UTF-8: {octets[:300]!r}")
        return echecs, 2


def main():
    source = sys.argv[1]
    if sys.argv[2:] == ["--wine"]:
        echecs, total = sous_wine(source)
        for e in echecs:
            print(f"FAILED: {e}")
        print(f"{total - len(echecs)} passed, {len(echecs)} failed")
        return 1 if echecs else 0
    echecs = total = 0
    with tempfile.TemporaryDirectory() as d:
        copie = copier(source, d)
        construction = os.path.join(d, "construction")
        echec = construire(copie, construction)
        if echec:
            print(f"FAILED: {echec}")
            print("0 passed, 1 failed")
            return 1
        for cas in (c for c in hors_hasard() if langue_du_cas(c) == "en"):
            jeu = cas.split("/")[0]
            with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
                script = f.read()
            for nom, (variables, titre) in LOCALES.items():
                fini = subprocess.run([os.path.join(construction, jeu, jeu)], input=script, stdout=subprocess.PIPE,
                                      timeout=60, env=dict(os.environ, **variables))
                attendu = par_tube(os.path.join(FIXTURES, cas + ".sortie")).replace(TITRE_ANGLAIS.encode(), titre)
                total += 1
                if fini.returncode != 1 or fini.stdout != attendu or titre not in attendu:
                    echecs += 1
                    print(f"FAILED: {cas} in {CODE}, {nom}: status {fini.returncode}, {ecart(fini.stdout, attendu)}")
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

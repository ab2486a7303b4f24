#!/usr/bin/env python3
"""A language from its PO files alone: copies the source tree, adds a language "xx"
whose PO files are copies of the English ones, with its line in LINGUAS and
nothing else, builds both games, and plays each English fixture under LANG=xx.UTF-8:
the transcript is the English one, byte for byte.

usage: nouvelle_langue.py SOURCE_FOLDER
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from fixtures import FIXTURES, ecart, en_langue, hors_hasard, langue_du_cas, par_tube

CODE = "xx"


def main():
    source = sys.argv[1]
    echecs = total = 0
    with tempfile.TemporaryDirectory() as d:
        copie = os.path.join(d, "source")
        shutil.copytree(source, copie, ignore=shutil.ignore_patterns("build", ".git", "node_modules"))
        for anglais in glob.glob(os.path.join(copie, "*", "po", "en.po")):
            shutil.copy(anglais, os.path.join(os.path.dirname(anglais), f"{CODE}.po"))
        with open(os.path.join(copie, "LINGUAS"), "a", encoding="utf-8") as f:
            f.write(f"{CODE}\n")
        construction = os.path.join(d, "construction")
        for commande in (["cmake", "-S", copie, "-B", construction, "-DNIM_TESTS=OFF", "-DCMAKE_BUILD_TYPE=Release"],
                         ["cmake", "--build", construction, "--target", "multiheap", "singleheap"]):
            fini = subprocess.run(commande, capture_output=True, text=True)
            if fini.returncode != 0:
                print(f"FAILED: {' '.join(commande[:2])}: {fini.stdout[-2000:]}{fini.stderr[-2000:]}")
                print("0 passed, 1 failed")
                return 1
        for cas in (c for c in hors_hasard() if langue_du_cas(c) == "en"):
            jeu = cas.split("/")[0]
            with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
                script = f.read()
            fini = subprocess.run([os.path.join(construction, jeu, jeu)], input=script, stdout=subprocess.PIPE,
                                  timeout=60, env=dict(os.environ, **en_langue(CODE)))
            attendu = par_tube(os.path.join(FIXTURES, cas + ".sortie"))
            total += 1
            if fini.returncode != 1 or fini.stdout != attendu:
                echecs += 1
                print(f"FAILED: {cas} in {CODE}: status {fini.returncode}, {ecart(fini.stdout, attendu)}")
    print(f"{total - echecs} passed, {echecs} failed")
    return 1 if echecs or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

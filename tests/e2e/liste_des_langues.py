#!/usr/bin/env python3
"""The list of languages (LINGUAS) on a table of spellings, read by each of its
readers: the tools' module (outils.linguas), the shell's command (python3 -m
outils langues) and CMake's (cmake/linguas.cmake, run as a script). Each reads
the same codes, in the file's order, or refuses the same line, naming the file
and the line's number, and then gives no code at all.

usage: liste_des_langues.py CMAKE CASE   (CMAKE: the cmake command to run)
       liste_des_langues.py --liste
"""
import os
import subprocess
import sys
import tempfile

from outils import RACINE, linguas
from tests.e2e.fixtures import LOCALE_C, bilan, environnement_en_locale

# Each spelling: the list's text, and the codes read from it, or the number of the
# line refused.
CAS = {
    "simple": ("en\nde\nru\n", ["en", "de", "ru"]),
    "lignes-vides": ("\nen\n\n   \n\nde\n", ["en", "de"]),
    "commentaires": ("# the languages\nen  # English\n#de\nru# Russian\n", ["en", "ru"]),
    "blancs-devant": ("en\n  de\n\tru\n", ["en", "de", "ru"]),
    "blancs-apres": ("en \t\nde   # German\n", ["en", "de"]),
    "territoire": ("pt_BR\nen\nsr@latin\n", ["pt_BR", "en", "sr@latin"]),
    "sans-derniere-fin-de-ligne": ("en\nde", ["en", "de"]),
    "fins-de-ligne-windows": ("en\r\nde\r\n", ["en", "de"]),
    "rien": ("# none yet\n\n", []),
    "majuscules": ("en\nDE\n", 2),
    "tiret": ("en\npt-BR\n", 2),
    "deux-codes": ("en\nde ru\n", 2),
    "deux-fois": ("en\nde\n  en  # again\n", 3),
    "francais": ("en\nfr\n", 2),
    "pas-un-code": ("en\n# the rest\nrussian\n", 3),
}


def module(chemin):
    try:
        return linguas.lire(chemin), ""
    except linguas.Invalide as erreur:
        return None, str(erreur)


def commande(commande):
    """What a reader run as a command gives: its codes, one a line, or its refusal."""
    fini = subprocess.run(commande, capture_output=True, text=True, env=environnement_en_locale(LOCALE_C))
    if fini.returncode != 0:
        return None, fini.stderr
    return fini.stdout.split(), fini.stderr


def shell(chemin):
    return commande([sys.executable, "-m", "outils", "langues", chemin])


def cmake(executable, chemin):
    # The script prints its codes on standard error (message NOTICE); a refusal has no status 0.
    codes, dit = commande([executable, f"-DPython3_EXECUTABLE={sys.executable}", f"-DLINGUAS={chemin}",
                           "-P", os.path.join(RACINE, "cmake", "linguas.cmake")])
    return (None, dit) if codes is None else (dit.split(), "")


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(CAS))
        return 0
    executable, cas = sys.argv[1:3]
    texte, attendu = CAS[cas]
    lecteurs = {"outils.linguas": module, "python3 -m outils langues": shell,
                "cmake/linguas.cmake": lambda chemin: cmake(executable, chemin)}
    echecs = []
    with tempfile.TemporaryDirectory() as d:
        chemin = os.path.join(d, "LINGUAS")
        with open(chemin, "w", encoding="utf-8", newline="") as f:
            f.write(texte)
        for nom, lecteur in lecteurs.items():
            codes, dit = lecteur(chemin)
            if isinstance(attendu, list) and codes != attendu:
                echecs.append(f"{nom} reads {codes} in {texte!r}, not {attendu}: {dit.strip()}")
            elif isinstance(attendu, int):
                # CMake folds its messages: the line's name is looked for in their words.
                if codes is not None or f"{chemin}:{attendu}:" not in " ".join(dit.split()):
                    echecs.append(f"{nom} does not refuse line {attendu} of {texte!r} by its file and number:"
                                  f" {codes}, {dit.strip()!r}")
    return bilan(echecs, len(lecteurs))


if __name__ == "__main__":
    sys.exit(main())

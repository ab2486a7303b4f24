#!/usr/bin/env python3
"""Where the games are named: only in their own folders, in the one list
(cmake/jeux.cmake), and in the places that document or test one game's behaviour
(PERMIS below). Everywhere else (the build, the install and package rules, the
scripts, the templates, the tests' loops) the games come from the list, so that a
game is its folder and its line there, with its own texts. Each line that names a
game elsewhere is a failure, named FILE:LINE.

usage: noms_des_jeux.py SOURCE_FOLDER GAME...

The files are those that git tracks (every file but builds, .git and installed
modules where the tree is no checkout); a game's name counts in any case, between
characters that are not letters or digits (GAME_jeu, LIEN_GAME count). In a
CMake file of tests/, a game may be named inside the arguments of a test's
registration (add_test, essai_navigateur, un_test_par_cas) or the comment just
above it, in a list of the cases an engine cannot run (set(sans_...)), and at the
head of a case's path (GAME/NAME, a scripted game or a case of that game): there a
case is about that game.
"""
import fnmatch
import os
import re
import subprocess
import sys

from tests.e2e.fixtures import bilan

LISTE = "cmake/jeux.cmake"

# The places that may name a game, each with why: what documents the games one by
# one, what holds their texts, and what tests or measures a given game.
PERMIS = [
    ("README.md", "the read-me, which documents each game"),
    ("bench/*", "benchmarks, each timing a given game's script"),
    ("paquet/LISEZMOI.txt", "the Windows read-me, which describes each game"),
    ("paquet/changelog.in", "the release notes"),
    ("*.po", "a catalogue: a game's texts there are named after it"),
    ("*.pot", "a catalogue's template: a game's texts there are named after it"),
    ("tests/fixtures/*", "the games' scripted dialogues"),
    ("tests/mutants/*", "the mutation reports: mutants of given files, killed by given tests"),
    ("tests/pluriel_test.cpp", "the plural forms of given games' texts"),
    ("tests/e2e/plateaux.py", "the boards of the game of several heaps"),
    ("tests/e2e/terminal_*.py", "cases that play given games in a pseudo-terminal"),
    ("tests/e2e/recette_traduction.py", "faults planted in given games' catalogues"),
    ("tests/e2e/wine.py", "a given game in a Wine console"),
    ("tests/navigateur/clavier.mjs", "the keyboard's cases, on a given game's page"),
    ("tests/navigateur/hebergement.mjs", "the hosted site's cases, on given pages"),
    ("tests/navigateur/mise_en_page.mjs", "each game's answers to a large board"),
]
# The calls whose arguments may name a game in a CMake file of tests/.
ENREGISTREMENTS = re.compile(r"\b(?:add_test|essai_navigateur|un_test_par_cas)\s*\(|\bset\(sans_\w+")
IGNORES = {"build", ".git", "node_modules", "__pycache__"}


def fichiers(source):
    """The tree's files, relative to it."""
    fini = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if fini.returncode == 0 and os.path.isdir(os.path.join(source, ".git")):
        return sorted(f for f in fini.stdout.decode().split("\0") if f)
    trouves = []
    for racine, dossiers, noms in os.walk(source):
        dossiers[:] = sorted(d for d in dossiers if d not in IGNORES and not d.startswith("build"))
        trouves += [os.path.relpath(os.path.join(racine, n), source) for n in noms]
    return sorted(trouves)


def motif(jeux):
    noms = "|".join(re.escape(j) for j in jeux)
    return re.compile(rf"(?<![a-z0-9])(?:{noms})(?![a-z0-9])", re.I)


def permis(chemin):
    return next((raison for modele, raison in PERMIS if fnmatch.fnmatch(chemin, modele)), None)


def parties_d_essais(texte):
    """The spans of a CMake text that register a test or list cases: from the
    comment just above the call, which says what it is, to its closing parenthesis."""
    parties = []
    for m in ENREGISTREMENTS.finditer(texte):
        debut = texte.rfind("\n", 0, m.start()) + 1
        while debut > 0:
            precedente = texte.rfind("\n", 0, debut - 1) + 1
            if not texte[precedente:debut].lstrip().startswith("#"):
                break
            debut = precedente
        profondeur, i = 0, m.start()
        while i < len(texte):
            if texte[i] == "(":
                profondeur += 1
            elif texte[i] == ")":
                profondeur -= 1
                if profondeur == 0:
                    break
            i += 1
        parties.append((debut, i))
    return parties


def cites(source, chemin, jeux, noms):
    """The lines of a file that name a game where it may not: (line number, line)."""
    composants = chemin.split("/")
    if composants[0] in jeux or chemin == LISTE or permis(chemin):
        return []
    with open(os.path.join(source, chemin), "rb") as f:
        contenu = f.read()
    if b"\0" in contenu:
        return []  # a picture, an icon: no text
    texte = contenu.decode("utf-8", errors="replace")
    # A file named after a game (its test, its fuzz target and their folders) is about it.
    siens = {j.lower() for c in composants for j in jeux if motif([j]).search(c)}
    cmake = chemin.startswith("tests/") and (composants[-1] == "CMakeLists.txt" or chemin.endswith(".cmake"))
    essais = parties_d_essais(texte) if cmake else []
    trouves = {}
    for m in noms.finditer(texte):
        if m.group(0).lower() in siens or any(debut <= m.start() < fin for debut, fin in essais):
            continue
        if cmake and texte[m.end():m.end() + 1] == "/" and (m.start() == 0 or texte[m.start() - 1] in " \t\n(:"):
            continue  # GAME/NAME: a case of that game
        numero = texte.count("\n", 0, m.start()) + 1
        debut = texte.rfind("\n", 0, m.start()) + 1
        fin = texte.find("\n", m.start())
        trouves[numero] = texte[debut:fin if fin >= 0 else len(texte)].strip()
    return sorted(trouves.items())


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, jeux = sys.argv[1], sys.argv[2:]
    noms = motif(jeux)
    echecs = []
    liste = fichiers(source)
    for chemin in liste:
        echecs += [f"{chemin}:{numero}: names a game outside its folder and the list ({LISTE}): {ligne}"
                   for numero, ligne in cites(source, chemin, jeux, noms)]
    # The check looks at something: the list and each game's folder are there.
    echecs += [f"{LISTE}: not in the tree"] * (LISTE not in liste)
    echecs += [f"{j}/: the folder of the game {j} is not in the tree" for j in jeux
               if not any(f.startswith(j + "/") for f in liste)]
    return bilan(echecs, len(liste))


if __name__ == "__main__":
    sys.exit(main())

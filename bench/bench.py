#!/usr/bin/env python3
"""Benchmarks of both games as whole processes: output, input, long sessions, memory.

usage: python3 -m bench.bench [--repetitions N]   (from the top of the tree)

Builds the benchmark configuration (preset bench), runs each measurement N times (5 by default)
and prints the median with its ratio against a baseline measured in the same run:
  - speed: baseline time / program time (target: at least 0.5);
  - memory: program peak resident size less the one-line program's (target: 1 MiB).
System calls per question come from strace -c, when strace is installed.
A measure whose program does not run to its end (a game that ends with another
status than 1, or whose output does not end as its script ends it; a baseline
that fails) is no figure: its target is missed, and says why.
Standard library only.
"""
import argparse
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from tests.e2e.fixtures import FIN_SAISIE, LOCALE_C, fixer_la_locale, texte  # the harnesses' locale, the texts

RACINE = pathlib.Path(__file__).resolve().parent.parent

# The games in the C locale, whatever the developer's: French, written as it is, with
# no conversion to a single-byte set to time. The shells the measures run in pass it on.
fixer_la_locale(LOCALE_C)
CONSTRUIT = RACINE / "build" / "bench"
MULTIHEAP = CONSTRUIT / "multiheap" / "multiheap"
SINGLEHEAP = CONSTRUIT / "singleheap" / "singleheap"
PIC = CONSTRUIT / "bench" / "pic"
UNE_LIGNE = CONSTRUIT / "bench" / "une_ligne"

# The status of a game that ends, at the end of its input or when the player quits.
FIN = 1

resultats = []


class Echec(Exception):
    """A program of a measure did not run to its end: the measure is no figure."""


def construire():
    for commande in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench"]):
        subprocess.run(commande, cwd=RACINE, check=True, stdout=subprocess.DEVNULL)


def executer(commande, statut):
    """Runs a shell command, which must end with `statut`: that of the first of its
    pipeline's programs to fail (pipefail), so that a game that crashes in the middle
    of one fails it."""
    fini = subprocess.run(["bash", "-o", "pipefail", "-c", commande], stdout=subprocess.DEVNULL)
    if fini.returncode != statut:
        raise Echec(f"status {fini.returncode}, not {statut}: {commande}")


def chronometrer(commande, repetitions, statut=0):
    """Median wall time in seconds of a shell command, each run ending with `statut`."""
    temps = []
    for _ in range(repetitions):
        debut = time.perf_counter()
        executer(commande, statut)
        temps.append(time.perf_counter() - debut)
    return statistics.median(temps)


def pic(programme, entree, statut=FIN):
    """Peak resident size in KiB of the program reading the file `entree`, which must
    end with `statut`."""
    with open(entree, "rb") as f:
        fini = subprocess.run([str(PIC), str(programme)], stdin=f, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    if fini.returncode != statut:
        raise Echec(f"status {fini.returncode}, not {statut}: {programme.name} < {entree.name}")
    return int(re.search(rb"pic (\d+)", fini.stderr).group(1))


def jouer(programme, entree, fin=FIN_SAISIE):
    """Plays a game on the file `entree` once, as the measures do, and checks that it
    played its script to the end: status 1, and its output ending with `fin` (the
    end-of-input line; a session that quits, its last question). The bytes it wrote."""
    with open(entree, "rb") as f:
        jeu = subprocess.Popen([str(programme)], stdin=f, stdout=subprocess.PIPE)
        taille, queue = 0, b""
        while morceau := jeu.stdout.read(1 << 20):
            taille += len(morceau)
            queue = (queue + morceau)[-len(fin):]
        statut = jeu.wait()
    if statut != FIN or queue != fin:
        raise Echec(f"{programme.name} < {entree.name} did not play to its end: status {statut},"
                    f" its output ending {queue[-60:]!r}")
    return taille


def echouer(nom, echec):
    resultats.append((nom, False))
    print(f"{nom:58} FAILED: {echec}")


def rapporter(nom, temps, base, unite="ms"):
    ratio = base / temps
    resultats.append((nom, ratio >= 0.5))
    print(f"{nom:58} {temps * 1000:9.1f} {unite}  baseline {base * 1000:8.1f} {unite}"
          f"  ratio {ratio:5.2f}  {'ok' if ratio >= 0.5 else 'MISSED (target 0.5)'}")


def memoire(nom, programme, entree, reference):
    try:
        rapporter_memoire(nom, pic(programme, entree), reference)
    except Echec as echec:
        echouer(nom, echec)


def rapporter_memoire(nom, kio, reference):
    ecart = kio - reference
    resultats.append((nom, ecart <= 1024))
    print(f"{nom:58} {kio:9d} KiB  baseline {reference:8d} KiB  +{ecart:5d} KiB"
          f"  {'ok' if ecart <= 1024 else 'MISSED (target 1024 KiB)'}")


def sortie(dossier, repetitions, reference):
    print("\n1. Board output")
    cas = [
        ("singleheap, one board of 50,000,000 matches", SINGLEHEAP, b"1\n2\n50000000\n1\n3\n"),
        ("multiheap, one heap of 20,000,000 matches, binary help", MULTIHEAP,
         b"2\n2\n1\n20000000\n"),
    ]
    for nom, programme, script in cas:
        entree = dossier / f"{programme.name}.planche"
        entree.write_bytes(script)
        try:
            taille = jouer(programme, entree)
        except Echec as echec:
            echouer(nom, echec)
            continue
        for puits, vers in (("/dev/null", "> /dev/null"), ("a pipe", "| cat > /dev/null")):
            titre = f"{nom} to {puits} ({taille / 1e6:.0f} MB)"
            try:
                t = chronometrer(f"'{programme}' < '{entree}' {vers}", repetitions, FIN)
                b = chronometrer(f"head -c {taille} /dev/zero {vers}", repetitions)
                rapporter(titre, t, b)
            except Echec as echec:
                echouer(titre, echec)
        memoire(f"  peak resident size, {programme.name}", programme, entree, reference)


def entree(dossier, repetitions, reference):
    print("\n2. Input")
    ligne = dossier / "une_reponse"
    ligne.write_bytes(b"1\n")
    cas = [
        ("a line of 200 MB, then a valid answer", b"1" * 200_000_000 + b"\n1\n"),
        ("a million refused answers, then a valid answer", b"x\n" * 1_000_000 + b"1\n"),
    ]
    for nom, octets in cas:
        fichier = dossier / "entree"
        fichier.write_bytes(octets)
        for programme in (MULTIHEAP, SINGLEHEAP):
            # The work is reading the input and writing the output (each refused line
            # writes its prompt back): the baseline does both, to the same sink.
            titre = f"{programme.name}: {nom}"
            try:
                taille = jouer(programme, fichier)
                t = chronometrer(f"'{programme}' < '{fichier}' > /dev/null", repetitions, FIN)
                b = chronometrer(f"wc -l < '{fichier}' > /dev/null && head -c {taille} /dev/zero > /dev/null",
                                 repetitions)
                rapporter(titre, t, b)
                un = pic(programme, ligne)
            except Echec as echec:
                echouer(titre, echec)
                continue
            memoire(f"  peak resident size (one-line answer: {un} KiB)", programme, fichier, reference)


def seance(debut, partie, fin, parties, questions_par_partie):
    return debut + partie * parties + fin, questions_par_partie * parties


def appels(programme, fichier, dossier):
    """Read and write system calls of one run, from strace -c (which ends with its
    program's status)."""
    if shutil.which("strace") is None:
        return None
    compte = dossier / "strace"
    executer(f"cat '{fichier}' | strace -c -o '{compte}' '{programme}' | cat > /dev/null", FIN)
    nombres = {}
    for l in compte.read_text().splitlines():
        champs = l.split()
        if champs and champs[-1] in ("read", "write"):
            nombres[champs[-1]] = int(champs[3])
    return nombres.get("read", 0), nombres.get("write", 0)


def longues_seances(dossier, repetitions, reference):
    print("\n3. Long sessions through a pipe")
    cas = [
        # Classic game, the player first: 3, 3, 3, 3 and the machine wins; replayed.
        (SINGLEHEAP, 10_000, b"1\n1\n1\n", b"1\n3\n3\n3\n3\n1\n", b"1\n3\n0\n0\n0\n", 6),
        # Heaps of 1 and 3, the last match loses, the machine first; replayed.
        (MULTIHEAP, 2_000, b"1\n2\n2\n1\n3\n2\n", b"2\n1\n1\n1\n", b"1\n0\n0\n0\n", 4),
    ]
    for programme, parties, debut, partie, fin, par_partie in cas:
        script, questions = seance(debut, partie, fin, parties, par_partie)
        fichier = dossier / f"{programme.name}.seance"
        fichier.write_bytes(script)
        titre = f"{programme.name}: {parties} games"
        try:
            # The player quits at the end: the output ends with the last question.
            jouer(programme, fichier, texte("question_recommencer", catalogue=programme.name))
            t = chronometrer(f"cat '{fichier}' | '{programme}' | cat > /dev/null", repetitions, FIN)
            comptes = appels(programme, fichier, dossier)
        except Echec as echec:
            echouer(titre, echec)
            continue
        print(f"{titre} in {t * 1000:.0f} ms, {t / parties * 1e6:.1f} us a game")
        if comptes is None:
            print("  (strace not installed: no system call counts)")
        else:
            lus, ecrits = comptes
            print(f"  {questions} questions: {lus} reads ({lus / questions:.3f} a question), "
                  f"{ecrits} writes ({ecrits / questions:.3f} a question)")
            resultats.append((f"{programme.name}: writes per question", ecrits <= questions + 10))
        memoire(f"  peak resident size, {programme.name}", programme, fichier, reference)


def main():
    parametres = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parametres.add_argument("--repetitions", type=int, default=5)
    repetitions = parametres.parse_args().repetitions
    construire()
    with tempfile.TemporaryDirectory() as d:
        dossier = pathlib.Path(d)
        vide = dossier / "vide"
        vide.write_bytes(b"")
        reference = pic(UNE_LIGNE, vide, 0)
        print(f"machine: {os.cpu_count()} cores, "
              f"{next((l.split(':')[1].strip() for l in open('/proc/cpuinfo') if l.startswith('model name')), '?')}")
        print(f"memory baseline: a C++ program that prints one line, {reference} KiB")
        sortie(dossier, repetitions, reference)
        entree(dossier, repetitions, reference)
        longues_seances(dossier, repetitions, reference)
    manques = [nom for nom, ok in resultats if not ok]
    print(f"\n{len(resultats) - len(manques)} targets held, {len(manques)} missed")
    return 1 if manques else 0


if __name__ == "__main__":
    sys.exit(main())

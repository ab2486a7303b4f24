#!/usr/bin/env python3
"""Checks the boards of a French multiheap transcript fixture against the rules of
the board, written here from those rules and not from the game's code.

usage: plateaux.py --liste  the cases, one NAME a line: every French fixture of
                            tests/fixtures/multiheap
       plateaux.py NAME     checks tests/fixtures/multiheap/NAME.sortie

The dialogue is followed question by question, each taking the next line of
NAME.entree: the heaps that the configuration accepts (1 to 50 of them, none
empty), the moves that the player's answers make and the Machine's announcements
name, the end of each game, and each replay, which starts from every heap at its
start size again. Every board must be the one that the rules draw for the sizes
that these moves leave: each row its count, its centring by the start size, its
bars and, with the binary help, the places of the matches taken and the heap's
size in binary, right-aligned on the board's common column; the counts of every
row, heaps 10 to 50 as well as 1 to 9, start in the same column.
"""
import os
import re
import sys

from tests.e2e.fixtures import FIXTURES, langue_du_cas, texte, textes

DOSSIER = os.path.join(FIXTURES, "multiheap")
TAS_MAX = 50  # the game state holds 50 heaps
CLASSIQUE = [1, 3, 5, 7]  # heap 1 to heap 4

# What some fixtures must show beyond the rules: the number of heaps of every
# configuration, and how many games are played to their end.
ATTENDU = {
    "douze_tas": {"tas": 12, "fins": 2},
    "cinquante_tas": {"tas": 50, "fins": 2},
    "cinquante_tas_court": {"tas": 50, "fins": 0},
}

QUESTIONS = ["question_affichage", "question_config", "question_paquets", "question_taille",
             "question_dernier", "question_premier", "question_nombre", "question_paquet",
             "question_rejouer", "question_recommencer"]
# The answers each question of a choice takes; the others take any number, and the
# dialogue's own checks follow.
CHOIX = {"question_affichage": {0, 1, 2}, "question_config": {1, 2}, "question_dernier": {1, 2},
         "question_premier": {1, 2}, "question_rejouer": {0, 1}, "question_recommencer": {0, 1}}
AIDE_BINAIRE = 2
CONFIG_CLASSIQUE = 1
LE_JOUEUR = 1


class Faute(Exception):
    pass


def motif(forme):
    """A catalogue text as a pattern, each placeholder a number."""
    return re.sub(rb"\\\{\d\\\}", rb"(\\d+)", re.escape(forme))


def evenements(transcript):
    """The questions, heap titles, announced moves, ends and boards of a
    transcript, in order: (kind, values, position)."""
    trouves = []
    for nom in QUESTIONS + ["fin_partie", "interruption"]:
        for m in re.finditer(re.escape(texte(nom, catalogue="multiheap")), transcript):
            trouves.append((m.start(), m.end(), nom, ()))
    for nom in ("titre_paquet", "coup_joueur", "coup_machine"):
        for forme in textes(catalogue="multiheap")[nom]:
            for m in re.finditer(motif(forme), transcript):
                trouves.append((m.start(), m.end(), nom, tuple(int(g) for g in m.groups())))
    # A board: its opening line breaks, then rows of a count and blanks, bars and
    # digits (the blanks before the count are the rows' to check).
    for m in re.finditer(rb" \n \n((?: +\d+[ |01]*\n \n)+)", transcript):
        rangees = m.group(1).split(b"\n \n")[:-1]
        trouves.append((m.start(), m.end(), "plateau", tuple(r.decode() for r in rangees)))
    trouves.sort()
    for (_, fin, nom, _), (debut, _, suivant, _) in zip(trouves, trouves[1:]):
        if debut < fin:
            raise Faute(f"{nom} and {suivant} overlap at byte {debut}")
    return [(nom, valeurs, debut) for debut, _, nom, valeurs in trouves]


def rangee(compte, depart, maxval, aide):
    """The row of a heap of `compte` matches whose start size is `depart`."""
    decalage = "  " * (maxval - depart)  # two blanks for each match the heap lacks from maxval
    ligne = "    " + str(compte) + " " * (15 if compte <= 9 else 14) + decalage + "|   " * compte
    if aide:
        chiffres = len(format(maxval, "b"))
        binaire = format(compte, "b") if compte else ""
        ligne += ("    " * (depart - compte) + decalage + " " * 6
                  + "  " * (chiffres - len(binaire)) + "".join(" " + c for c in binaire))
    return ligne


def verifier_colonnes(rangees, tailles, departs, maxval, aide):
    """The alignment the rules promise, measured in columns: every count starts
    after four blanks, whatever the heap's number; the first bar of a heap comes
    two columns later for each match its start size lacks; with the binary help,
    the rows all end in the same column. A count of three digits or more moves the
    rest of its row by its digits beyond two."""
    chiffres = len(format(maxval, "b"))
    for h, (ligne, compte, depart) in enumerate(zip(rangees, tailles, departs), 1):
        au_dela = max(0, len(str(compte)) - 2)
        if not re.match(r"    \d", ligne):
            raise Faute(f"heap {h}: the count does not start in column 5: {ligne!r}")
        barre = 20 + au_dela + 2 * (maxval - depart)
        if compte and ligne.find("|") != barre:
            raise Faute(f"heap {h}: first bar in column {ligne.find('|') + 1}, not {barre + 1}")
        longueur = 26 + au_dela + 4 * maxval + 2 * chiffres
        if aide and len(ligne) != longueur:
            raise Faute(f"heap {h}: a row of {len(ligne)} characters, not {longueur}")


class Partie:
    """The dialogue of a transcript, followed event by event."""

    def __init__(self, nom):
        with open(os.path.join(DOSSIER, nom + ".entree"), "rb") as f:
            self.reponses = f.read().decode("ascii").splitlines()
        with open(os.path.join(DOSSIER, nom + ".sortie"), "rb") as f:
            self.evenements = evenements(f.read())
        self.suivant = 0
        self.lu = 0
        self.configurations = []
        self.fins = 0
        self.rejeux = 0
        self.plateaux = 0

    def fini(self):
        return self.suivant == len(self.evenements)

    def prendre(self, *noms):
        if self.fini():
            raise StopIteration
        nom, valeurs, position = self.evenements[self.suivant]
        if nom not in noms:
            raise Faute(f"byte {position}: {nom} {valeurs}, where the rules want {' or '.join(noms)}")
        self.suivant += 1
        self.position = position
        return nom, valeurs

    def demander(self, question):
        """The question, and the answer that the next line of the script gives it,
        the question asked again until the answer is one it takes."""
        while True:
            self.prendre(question)
            if self.lu == len(self.reponses):
                # The script ends here: so must the dialogue.
                if not self.fini():
                    nom, valeurs, position = self.evenements[self.suivant]
                    raise Faute(f"byte {position}: {nom} {valeurs} after the end of the script")
                raise StopIteration
            reponse = self.reponses[self.lu]
            self.lu += 1
            if not reponse.isdigit():
                raise Faute(f"answer {reponse!r}: only plain numbers are followed here")
            valeur = int(reponse)
            if valeur in CHOIX.get(question, {valeur}):
                return valeur

    def plateau(self, possibles):
        """The next board, which must be one of the boards expected (a list of
        (sizes, description)); returns the sizes of the one it is."""
        _, rangees = self.prendre("plateau")
        self.plateaux += 1
        departs, maxval, aide = self.departs, max(self.departs), self.flag == AIDE_BINAIRE
        for tailles, _ in possibles:
            if list(rangees) == [rangee(c, a, maxval, aide) for c, a in zip(tailles, departs)]:
                verifier_colonnes(rangees, tailles, departs, maxval, aide)
                return list(tailles)
        tailles, quoi = possibles[0]
        if len(rangees) != len(departs):
            raise Faute(f"byte {self.position}: a board of {len(rangees)} rows after {quoi}, "
                        f"for {len(departs)} heaps")
        verifier_colonnes(rangees, tailles, departs, maxval, aide)
        for h, (ligne, c, a) in enumerate(zip(rangees, tailles, departs), 1):
            attendue = rangee(c, a, maxval, aide)
            if ligne != attendue:
                raise Faute(f"byte {self.position}: after {quoi}, heap {h} ({c} of {a}):\n"
                            f"  shown:    {ligne!r}\n  expected: {attendue!r}")
        raise Faute(f"byte {self.position}: after {quoi}, no heap of that size shows the move")

    def coup(self, tailles, compte, taille, qui):
        """The board after `qui` took `compte` matches from a heap of `taille`:
        one of the heaps of that size, as the board shows."""
        if not 1 <= compte <= taille:
            raise Faute(f"byte {self.position}: {qui} takes {compte} from a heap of {taille}")
        possibles = []
        for h, t in enumerate(tailles):
            if t == taille:
                apres = list(tailles)
                apres[h] -= compte
                possibles.append((apres, f"{qui}'s move of {compte} from heap {h + 1} ({taille})"))
        if not possibles:
            raise Faute(f"byte {self.position}: {qui} names a heap of {taille}, and there is none")
        return self.plateau(possibles)

    def configurer(self):
        self.flag = self.demander("question_affichage")
        if self.demander("question_config") == CONFIG_CLASSIQUE:
            self.departs = list(CLASSIQUE)
        else:
            n = 0
            while not 1 <= n <= TAS_MAX:
                n = self.demander("question_paquets")
            self.departs = []
            for h in range(1, n + 1):
                _, (titre,) = self.prendre("titre_paquet")
                if titre != h:
                    raise Faute(f"byte {self.position}: heap {titre} where heap {h} is asked")
                taille = 0
                while taille < 1:
                    taille = self.demander("question_taille")
                self.departs.append(taille)
        self.configurations.append(len(self.departs))
        self.plateau([(self.departs, "the configuration")])
        self.demander("question_dernier")

    def tour_du_joueur(self, tailles):
        """The player's answers and move; None after an interruption."""
        compte = self.demander("question_nombre")
        while compte > max(tailles):
            compte = self.demander("question_nombre")
        if compte == 0:
            self.prendre("interruption")
            return None
        while True:
            taille = self.demander("question_paquet")
            if taille == 0:
                self.prendre("interruption")
                return None
            if taille in tailles and taille >= compte:
                break
        _, annonce = self.prendre("coup_joueur")
        if annonce != (compte, taille):
            raise Faute(f"byte {self.position}: announced {annonce}, typed {(compte, taille)}")
        return self.coup(tailles, compte, taille, "the player")

    def jouer(self):
        """One game from the question of who plays first; True when a replay follows."""
        tailles = list(self.departs)
        joueur = self.demander("question_premier") == LE_JOUEUR
        while True:
            if joueur:
                tailles = self.tour_du_joueur(tailles)
                if tailles is None:
                    break
            else:
                _, (compte, taille) = self.prendre("coup_machine")
                tailles = self.coup(tailles, compte, taille, "the Machine")
            if not any(tailles):
                self.prendre("fin_partie")
                self.fins += 1
                break
            joueur = not joueur
        if self.demander("question_rejouer") == 1:
            self.rejeux += 1
            self.plateau([(self.departs, f"the replay, every one of the {len(self.departs)} "
                           "heaps at its start size again")])
            return True
        return False

    def suivre(self):
        """Every configuration and game of the transcript, to its end or to the end
        of the script."""
        try:
            while True:
                self.configurer()
                while self.jouer():
                    pass
                if self.demander("question_recommencer") == 0:
                    break
        except StopIteration:
            return  # the script ran out of lines (the fixture of the end of input)
        if not self.fini():
            nom, valeurs, position = self.evenements[self.suivant]
            raise Faute(f"byte {position}: {nom} {valeurs} after the last answer")
        if self.lu != len(self.reponses):
            raise Faute(f"{len(self.reponses) - self.lu} lines of the script left unread")


def verifier(nom):
    partie = Partie(nom)
    partie.suivre()
    attendu = ATTENDU.get(nom, {})
    if "tas" in attendu and set(partie.configurations) != {attendu["tas"]}:
        raise Faute(f"configurations of {partie.configurations} heaps, not {attendu['tas']}")
    if "fins" in attendu and partie.fins != attendu["fins"]:
        raise Faute(f"{partie.fins} games played to their end, not {attendu['fins']}")
    if nom in ATTENDU and partie.rejeux == 0:
        raise Faute("no replay")
    return partie


def cas():
    return sorted(f[:-len(".entree")] for f in os.listdir(DOSSIER)
                  if f.endswith(".entree") and langue_du_cas("multiheap/" + f[:-len(".entree")]) is None)


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(cas()))
        return 0
    nom = sys.argv[1]
    try:
        partie = verifier(nom)
    except Faute as faute:
        print(f"FAILED: {nom}: {faute}")
        return 1
    print(f"ok: {nom}: {partie.plateaux} boards, heaps {partie.configurations}, "
          f"{partie.fins} games ended, {partie.rejeux} replays")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The command line of a game, as GNU programs answer it.

usage: arguments.py PROGRAM [wine] [CASE]
       arguments.py --liste

Each case is one test of its own; --liste names them. Without CASE, all of them
run. With `wine` the program is a Windows build, run under Wine. A case that
needs /dev/full where there is none exits with status 77, a skip.

Each case of the table gives the arguments, the stream that must hold the answer
(the other one staying empty), the exit status, and whether the game started.
The input is empty, so a game that starts ends at once on the end-of-input line,
with status 1. Then --help and --version to a full disk (/dev/full): status 1 and
a write error on stderr.

Then the messages of standard error in the locale's character set, in every
language of the list: an unknown option, a word too many and a write error under
a UTF-8, a KOI8-R and a Latin-1 locale (which need not be installed: the codeset
is read from the name). The bytes decode in that set, each character of the
catalogue's message comes as itself where the set has it and in ASCII letters
otherwise, never as "?" nor as its UTF-8 bytes; a language whose letters the set
cannot show is not chosen, French is. With no locale variable at all the set is
ASCII: a language of another script plays French. Under Wine a file or a pipe
gets UTF-8 whatever the locale, and a console shows the message's letters.

Then the language that real locale variables choose, in every order that matters
(par_les_variables): the whole message of an unknown option in that language.
Each case runs the program in an environment whose locale is the case's alone
(fixtures.environnement_en_locale): French, the C locale's, for the table.
"""
import os
import re
import subprocess
import sys
import time
import unicodedata

from tests.e2e.fixtures import (FIN_SAISIE, LOCALE_C, composer, en_langue, environnement_en_locale, langues, locale_entiere,
                      nom_de_cas, texte, textes)

SAUT = 77  # the status of a case this machine cannot set up


def premiere_ligne(nom, *valeurs):
    """The first line of a text of the shared catalogue, in French, its placeholders filled."""
    return composer(texte(nom), *valeurs).split(b"\n")[0]


def refus(quoi, nom, mot):
    """The whole message of a refusal, in French: the catalogue's text that names the
    word `mot` it refuses."""
    return composer(texte(quoi), nom, mot)


def introduction(nom):
    """The line of the game's title, which only a game that started shows."""
    return texte("intro_titre", catalogue=nom).strip()


def table(nom):
    # As GNU programs read their command line (getopt_long, which moves the
    # operands after the options): every option is taken first, in its order,
    # wherever the operands stand, so that --help or an unknown option decides
    # before any operand; after "--" every word is an operand, "-" and the empty
    # word are ones too; and of the operands, none of which a game takes, the
    # message names the first.
    en_trop = "argument_en_trop"
    return [
        # name, arguments, stream, status, game started, text the answer holds
        # (the whole message, on standard error)
        ("sans argument", [], "stdout", 1, True, FIN_SAISIE.strip()),
        ("--help", ["--help"], "stdout", 0, False, premiere_ligne("usage", nom)),
        ("--version", ["--version"], "stdout", 0, False, premiere_ligne("version", nom, "")),
        ("--aide", ["--aide"], "stderr", 2, False, refus("option_inconnue", nom, "--aide")),
        ("-x", ["-x"], "stderr", 2, False, refus("option_inconnue", nom, "-x")),
        ("partie", ["partie"], "stderr", 2, False, refus(en_trop, nom, "partie")),
        ("--help partie", ["--help", "partie"], "stdout", 0, False, texte("fin_aide")),
        ("fin des options, --help", ["--", "--help"], "stderr", 2, False, refus(en_trop, nom, "--help")),
        ("deux operandes", ["une", "autre"], "stderr", 2, False, refus(en_trop, nom, "une")),
        ("trois operandes", ["une", "autre", "encore"], "stderr", 2, False, refus(en_trop, nom, "une")),
        ("operande apres la fin des options", ["--", "partie"], "stderr", 2, False,
         refus(en_trop, nom, "partie")),
        ("operande avant la fin des options", ["partie", "--"], "stderr", 2, False,
         refus(en_trop, nom, "partie")),
        ("operandes autour de la fin des options", ["une", "--", "autre"], "stderr", 2, False,
         refus(en_trop, nom, "une")),
        ("fin des options deux fois", ["--", "--"], "stderr", 2, False, refus(en_trop, nom, "--")),
        ("fin des options, option inconnue", ["--", "--bogus"], "stderr", 2, False,
         refus(en_trop, nom, "--bogus")),
        ("operande, fin des options, --help", ["partie", "--", "--help"], "stderr", 2, False,
         refus(en_trop, nom, "partie")),
        ("tiret seul", ["-"], "stderr", 2, False, refus(en_trop, nom, "-")),
        ("mot vide", [""], "stderr", 2, False, refus(en_trop, nom, "")),
        ("partie --help", ["partie", "--help"], "stdout", 0, False, texte("fin_aide")),
        ("partie --version", ["partie", "--version"], "stdout", 0, False, premiere_ligne("version", nom, "")),
        ("operande puis option inconnue", ["partie", "--bogus"], "stderr", 2, False,
         refus("option_inconnue", nom, "--bogus")),
        ("option inconnue puis operande", ["--bogus", "partie"], "stderr", 2, False,
         refus("option_inconnue", nom, "--bogus")),
    ]


def lancer(commande, env, stdout=subprocess.PIPE):
    return subprocess.run(commande, stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=120, env=env)


def un_cas_de_la_table(commande, env, nom, arguments, flux, statut, partie, attendu):
    fini = lancer(commande + arguments, env)
    sorties = {"stdout": fini.stdout, "stderr": fini.stderr}
    autre = sorties["stderr" if flux == "stdout" else "stdout"]
    erreurs = []
    if fini.returncode != statut:
        erreurs.append(f"status {fini.returncode}, expected {statut}")
    if flux == "stdout" and attendu not in sorties[flux]:
        erreurs.append(f"{flux} lacks {attendu!r}: {sorties[flux][:200]!r}")
    if flux == "stderr" and sorties[flux] != attendu:
        erreurs.append(f"{flux} is not {attendu!r}: {sorties[flux][:200]!r}")
    if autre:
        erreurs.append(f"the other stream is not empty: {autre[:200]!r}")
    if (introduction(nom) in fini.stdout) != partie:
        erreurs.append("the game started" if not partie else "the game did not start")
    if flux == "stderr" and sorties[flux].count(b"\n") != 2:
        erreurs.append("not one line naming the argument and one pointing to --help")
    return erreurs


def disque_plein(commande, env, nom, argument):
    with open("/dev/full", "wb") as plein:
        fini = lancer(commande + [argument], env, stdout=plein)
    attendu = composer(texte("erreur_ecriture"), nom)
    if fini.returncode != 1 or not fini.stderr.startswith(attendu) or fini.stderr.count(b"\n") != 1:
        return [f"status {fini.returncode}, stderr {fini.stderr[:200]!r}"]
    return []


# The messages of standard error: the arguments, whether standard output is a full
# disk, the exit status, the catalogue's texts (either may come) and what the
# program writes after them, and the values of their placeholders after the
# program's name (None: the system's own words).
MESSAGES = {
    "option inconnue": (["--bogus"], False, 2, ["option_inconnue"], "", ["--bogus"]),
    "argument en trop": (["partie"], False, 2, ["argument_en_trop"], "", ["partie"]),
    "erreur d'ecriture": (["--help"], True, 1, ["erreur_ecriture_cause", "erreur_ecriture"], "\n",
                          [None]),
}
JEUX = ["UTF-8", "KOI8-R", "ISO-8859-1"]


def en_lettres_ascii(c):
    """Whether the program writes a character that a set lacks in ASCII letters: its
    table spells the Latin letters and the punctuation, no other script."""
    categorie = unicodedata.category(c)
    return categorie[0] in "PZ" or (categorie[0] == "L" and unicodedata.name(c, "").startswith("LATIN"))


def dans_le_jeu(c, jeu):
    try:
        c.encode(jeu)
        return True
    except UnicodeEncodeError:
        return False


def montrable(code, jeu):
    """Whether a set shows every letter of a language's texts."""
    lettres = {c for formes in textes(code, octets=False).values() for t in formes for c in t}
    return all(dans_le_jeu(c, jeu) or en_lettres_ascii(c) for c in lettres)


def motif(modele, jeu, valeurs):
    """The pattern of a message in a set: each character as itself where the set has
    it, else one to three ASCII letters or signs (no "?"); a placeholder its value,
    or the system's words."""
    morceaux = []
    for i, morceau in enumerate(re.split(r"\{([0-9])\}", modele)):
        if i % 2:
            valeur = valeurs[int(morceau)]
            morceaux.append(r"[ -~]+" if valeur is None else re.escape(valeur))
            continue
        for c in morceau:
            morceaux.append(re.escape(c) if c < "\x80" or dans_le_jeu(c, jeu) else r"[ ->@-~]{1,3}")
    return "".join(morceaux)


def en_utf8(octets, modeles, valeurs):
    """Whether the bytes are the message's in UTF-8, with letters beyond ASCII."""
    try:
        lu = octets.decode("UTF-8")
    except UnicodeDecodeError:
        return False
    return not lu.isascii() and any(re.fullmatch(motif(m, "UTF-8", valeurs), lu) for m in modeles)


def verifier(octets, jeu, modeles, valeurs):
    """What is wrong with the bytes of a message written in a set."""
    try:
        lu = octets.decode(jeu)
    except UnicodeDecodeError as erreur:
        return [f"not {jeu}: {erreur}: {octets[:200]!r}"]
    erreurs = []
    attendus = [re.sub(r"\{([0-9])\}", lambda m: valeurs[int(m.group(1))] or "", m) for m in modeles]
    etrangers = sorted({c for c in lu if c >= "\x80"} - {c for m in modeles for c in m})
    if etrangers:
        erreurs.append(f"characters that are not the message's: {etrangers}")
    if jeu != "UTF-8" and en_utf8(octets, modeles, valeurs):
        erreurs.append("the UTF-8 bytes of the message")
    if not any(re.fullmatch(motif(m, jeu, valeurs), lu) for m in modeles):
        erreurs.append(f"not the catalogue's message {attendus[0]!r} in {jeu}: {lu[:300]!r}")
    return erreurs


def message(commande, env, nom, jeu, code, quoi):
    """A message of standard error in a set, the language `code` asked: that
    language's where the set shows it, French's otherwise."""
    arguments, plein, statut, noms, fin, valeurs = MESSAGES[quoi]
    if plein:
        with open("/dev/full", "wb") as disque:
            fini = lancer(commande + arguments, env, stdout=disque)
    else:
        fini = lancer(commande + arguments, env)
    choisie = code if montrable(code, jeu) else None
    modeles = [textes(choisie, octets=False)[n][0] + fin for n in noms]
    erreurs = [] if fini.returncode == statut else [f"status {fini.returncode}, expected {statut}"]
    if not plein and fini.stdout:
        erreurs.append(f"standard output is not empty: {fini.stdout[:200]!r}")
    return erreurs + verifier(fini.stderr, jeu, modeles, [nom] + valeurs)


def sans_sequences(lu):
    """The text that a Wine console drew on a fresh screen, without the sequences that
    may fall inside a line: the cursor hidden and shown around each write, a line's
    end erased, and a move forward over blank cells, which are spaces there."""
    texte = re.sub(rb"\x1b\[\?25[lh]|\x1b\[K", b"", lu)
    return re.sub(rb"\x1b\[([0-9]*)C", lambda m: b" " * int(m.group(1) or 1), texte)


def en_console(exe, code):
    """--bogus in a Wine console, in a language: the console shows the message."""
    import pty
    from tests.e2e.ecran import Ecran
    from tests.e2e.wine import Console

    class ConsoleAvecArguments(Console):
        def __init__(self, commande, env):  # Console's, with the program's arguments
            pid, maitre = pty.fork()
            if pid == 0:
                os.execvpe(commande[0], commande, env)
            Ecran.__init__(self, maitre)
            self.pid = pid

    nom = os.path.basename(exe).removesuffix(".exe")
    attendu = composer(texte("option_inconnue", code), nom, "--bogus").decode()
    # The language by LANG, the terminal in UTF-8 by LC_CTYPE (an installed locale), as
    # Wine draws the console in it.
    env = environnement_en_locale(dict(en_langue(code), LC_CTYPE="C.UTF-8", WINEDEBUG="-all"))
    c = ConsoleAvecArguments(["wine", exe, "--bogus"], env)
    lignes = [ligne.encode() for ligne in attendu.splitlines()]
    fin = time.monotonic() + 60
    while not all(l in (ecran := sans_sequences(c.lu)) for l in lignes):
        if time.monotonic() > fin:
            os.kill(c.pid, 9)
            return [f"the console does not show {attendu!r}: {ecran[-300:]!r}"]
        c.lire(0.2)
    try:
        statut = c.fermer()
    except AssertionError as erreur:
        os.kill(c.pid, 9)
        return [str(erreur)]
    return [] if statut == 2 else [f"status {statut}, expected 2"]


def par_les_variables(sous_wine):
    """The language that real locale variables choose, by gettext's rules as the games
    follow them: the locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG;
    its C (C.UTF-8 too) is French, whatever LANGUAGE says; any other, LANGUAGE first;
    LC_CTYPE, the character set's, names no language. Two languages of the list
    (a, b) and French (None) stand in each case, so that a program reading one
    variable for another says the wrong one. Each case: a title, the variables (every
    other unset), the language. Each sets a UTF-8 character set, which every
    language's letters need. Where no variable names a language, the platform's own
    languages decide: none on POSIX, Windows' interface language under Wine (en-US
    in a C locale), so that the case of LC_CTYPE alone is POSIX's."""
    a, b = langues()[:2]
    la, lb = f"{a}.UTF-8", f"{b}.UTF-8"
    cas = [
        ("LC_ALL avant LC_MESSAGES et LANG", dict(LC_ALL=la, LC_MESSAGES=lb, LANG="fr_FR.UTF-8"), a),
        ("LC_MESSAGES avant LANG", dict(LC_MESSAGES=la, LANG=lb), a),
        ("LC_ALL vide, LC_MESSAGES avant LANG", dict(LC_ALL="", LC_MESSAGES=la, LANG=lb), a),
        ("LANGUAGE avant LC_ALL", dict(LANGUAGE=b, LC_ALL=la), b),
        ("LANGUAGE, LC_CTYPE en C.UTF-8", dict(LANGUAGE=b, LC_CTYPE="C.UTF-8"), b),
        ("LC_ALL en C avant LC_MESSAGES et LANGUAGE", dict(LC_ALL="C", LC_MESSAGES=la, LANGUAGE=b), None),
        ("LC_MESSAGES en C.UTF-8 avant LANGUAGE et LANG", dict(LC_MESSAGES="C.UTF-8", LANGUAGE=b, LANG=la),
         None),
        ("LC_CTYPE et LANG", dict(LC_CTYPE=la, LANG=lb), b),
    ]
    return cas if sous_wine else cas + [("LC_CTYPE sans LANG", dict(LC_CTYPE=la), None)]


def en_sa_langue(commande, env, nom, attendue):
    """--bogus under locale variables: the whole message in the language they choose,
    and in no other."""
    fini = lancer(commande + ["--bogus"], env)
    messages = {code: composer(texte("option_inconnue", code), nom, "--bogus") for code in [None] + langues()}
    erreurs = [] if fini.returncode == 2 else [f"status {fini.returncode}, expected 2"]
    if list(messages.values()).count(messages[attendue]) != 1:
        erreurs.append(f"the message in {attendue or 'fr'} is another language's too: the case proves nothing")
    if fini.stderr != messages[attendue]:
        dite = [code or "fr" for code, m in messages.items() if m == fini.stderr]
        erreurs.append(f"not the message in {attendue or 'fr'}: "
                       + (f"the one in {dite[0]}" if dite else repr(fini.stderr[:200])))
    if fini.stdout:
        erreurs.append(f"standard output is not empty: {fini.stdout[:200]!r}")
    return erreurs


def les_cas(programme, sous_wine):
    nom = os.path.basename(programme).removesuffix(".exe")
    commande = ["wine", programme] if sous_wine else [programme]
    env = environnement_en_locale(dict(LOCALE_C, WINEDEBUG="-all"))
    cas = {}
    for (titre, *ligne) in table(nom):
        cas[titre] = lambda ligne=ligne: un_cas_de_la_table(commande, env, nom, *ligne)
    for argument in ("--help", "--version"):
        cas[f"{argument} > /dev/full"] = lambda a=argument: disque_plein(commande, env, nom, a)
    for jeu in JEUX:
        for code in langues():
            variables = environnement_en_locale({"LANG": f"{code}.{jeu}", "WINEDEBUG": "-all"})
            for quoi in MESSAGES:
                # Windows writes UTF-8 to a file or a pipe, whatever the locale.
                cas[f"{jeu} {code} {quoi}"] = lambda v=variables, j=jeu, c=code, q=quoi: message(
                    commande, v, nom, "UTF-8" if sous_wine else j, c, q)
    for titre, variables, attendue in par_les_variables(sous_wine):
        env_cas = environnement_en_locale(dict(locale_entiere(**variables), WINEDEBUG="-all"))
        cas[f"langue: {titre}"] = lambda e=env_cas, a=attendue: en_sa_langue(commande, e, nom, a)
    for code in langues():
        variables = environnement_en_locale({"LANGUAGE": code, "WINEDEBUG": "-all"})
        cas[f"sans locale, LANGUAGE={code}"] = lambda v=variables, c=code: message(
            commande, v, nom, "UTF-8" if sous_wine else "ascii", c, "option inconnue")
        if sous_wine:
            cas[f"console {code}"] = lambda c=code: en_console(programme, c)
    noms = {nom_de_cas(titre): essai for titre, essai in cas.items()}
    if len(noms) != len(cas):
        raise ValueError("two cases of the same test name")
    return noms


def essayer(nom, essai):
    erreurs = essai()
    print(f"FAILED: {nom}: {'; '.join(erreurs)}" if erreurs else f"ok: {nom}")
    return 1 if erreurs else 0


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(les_cas("", False)))
        return 0
    programme, *reste = sys.argv[1:]
    sous_wine = reste[:1] == ["wine"]
    reste = reste[1:] if sous_wine else reste
    cas = les_cas(programme, sous_wine)
    if not os.path.exists("/dev/full"):
        cas = {n: e for n, e in cas.items() if "dev-full" not in n and "erreur-d-ecriture" not in n}
    if reste:
        if reste[0] not in cas:
            print(f"skipped: {reste[0]}: no /dev/full here")
            return SAUT
        return essayer(reste[0], cas[reste[0]])
    echecs = sum(essayer(n, e) for n, e in cas.items())
    print(f"{len(cas) - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

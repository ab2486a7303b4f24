#!/usr/bin/env python3
"""The translators' recipe as the README writes it, in a copy of the tree, for a
made-up language: its msginit commands, run without a terminal and under a locale
that is not installed, make the seven PO files beside their templates, which pass
every check of the README's check command but for their untranslated entries;
translated (msgen's copy of the source texts), the language is ready; and each
fault of a table, made in a ready language, is named with its file, its entry and
what to do, and where that is a command, the command run puts the fault right.

usage: recette_traduction.py SOURCE_FOLDER CASE
       recette_traduction.py --liste
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from tests.e2e.fixtures import bilan, environnement_en_locale, locale_entiere
from outils import catalogue, jeux
from traduction import langue

CODE = "qq"
# What the recipe and the check read, and each game's folder: the rest of the tree
# is the build's.
COPIES = ("LINGUAS", "README.md", "outils", "cmake", "console", "paquet", "traduction")


def section(readme):
    with open(readme, encoding="utf-8") as f:
        texte = f.read()
    return re.search(r"^## Languages\n(.*?)(?=^## )", texte, re.M | re.S).group(1)


def recette(copie):
    """The README's msginit commands and its check command, for CODE."""
    texte = re.sub(r"\bLL\b", CODE, section(os.path.join(copie, "README.md")))
    creations = re.findall(r"^ +(msginit -.*?)\s*$", texte, re.M)
    verification = re.search(rf"Run `([^`]* {CODE})`", texte)
    return creations, verification.group(1) if verification else None


def lancer(commande, copie):
    """A command as a translator types it, from the top of the copy, with no terminal
    (a session of its own, stdin empty) and a locale that is not installed."""
    env = environnement_en_locale(locale_entiere(LANG=f"{CODE}_QQ.UTF-8"),
                                  base={"PATH": os.environ["PATH"], "HOME": copie})
    return subprocess.run(commande, shell=True, cwd=copie, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, start_new_session=True, timeout=120)


def copier(source, d):
    copie = os.path.join(d, "source")
    for nom in COPIES + jeux.lire(source):
        chemin = os.path.join(source, nom)
        if os.path.isdir(chemin):
            shutil.copytree(chemin, os.path.join(copie, nom), ignore=shutil.ignore_patterns("__pycache__"))
        else:
            os.makedirs(copie, exist_ok=True)
            shutil.copy(chemin, copie)
    return copie


def attendus():
    """The PO files of CODE that the check wants, one beside each of its templates."""
    return sorted(os.path.join(os.path.dirname(pot), f"{CODE}.po") for pot, _ in langue.catalogues())


def crees(copie):
    return sorted(os.path.relpath(os.path.join(r, f), copie) for r, _, fichiers in os.walk(copie)
                  for f in fichiers if f == f"{CODE}.po")


def preparer(copie, traduire):
    """The recipe's first steps: the PO files, translated or not, and the code in LINGUAS."""
    creations, verification = recette(copie)
    echecs = [] if verification else ["the README's Languages section names no check command (Run `... LL`)"]
    for commande in creations:
        fini = lancer(commande, copie)
        # Anything but its notice is msginit asking, or reaching out, for what it lacks.
        dit = [l for l in fini.stderr.splitlines() if l.strip() and not re.fullmatch(r"Created \S+\.", l)]
        if fini.returncode != 0 or dit:
            echecs.append(f"{commande}: status {fini.returncode}: {dit}")
    if crees(copie) != attendus():
        echecs.append(f"the README's msginit commands make {crees(copie)}, not {attendus()}")
    if traduire:
        for po in crees(copie):
            fini = lancer(f"msgen -o {po} {po}", copie)
            if fini.returncode != 0:
                echecs.append(f"msgen {po}: {fini.stderr.strip()}")
    with open(os.path.join(copie, "LINGUAS"), "a", encoding="utf-8") as f:
        f.write(f"{CODE}\n")
    return echecs, verification


def verifier(copie, commande):
    """The check's status, its faults and its last line."""
    fini = lancer(commande, copie)
    lignes = fini.stdout.splitlines()
    return fini.returncode, lignes[:-1], (lignes[-1] if lignes else "") + fini.stderr


def blocs(chemin):
    with open(chemin, encoding="utf-8") as f:
        return f.read().split("\n\n")


def ecrire(chemin, liste):
    with open(chemin, "w", encoding="utf-8") as f:
        f.write("\n\n".join(liste))


def changer_entree(copie, po, nom, changement):
    """Applies `changement` to the block of the entry named `nom` in a PO file."""
    chemin = os.path.join(copie, po)
    liste = blocs(chemin)
    i = next(i for i, b in enumerate(liste) if f'msgctxt "{nom}"\n' in b + "\n")
    liste[i] = changement(liste[i])
    ecrire(chemin, liste)


def entrees(copie, chemin):
    return [e for e in catalogue.lire(os.path.join(copie, chemin)) if e["msgid"] or "msgctxt" in e]


def flou(bloc):
    return bloc.replace("\n#, ", "\n#, fuzzy, ", 1) if "\n#, " in "\n" + bloc else re.sub(
        r"^msgctxt", "#, fuzzy\nmsgctxt", bloc, count=1, flags=re.M)


def dans_la_traduction(avant, apres):
    def changement(bloc):
        debut = bloc.index("\nmsgstr")
        return bloc[:debut] + bloc[debut:].replace(avant, apres, 1)
    return changement


# The faults, each made in a ready copy: what it does (the entry it breaks, or
# None), the file the fault is in, and what the check must say of it, after the
# file's name, with {} for the entry; a group in it is the command it advises.
def sans_fichier(copie):
    os.remove(os.path.join(copie, "multiheap", "po", f"{CODE}.po"))


def fuzzy(copie):
    nom = entrees(copie, "console/po/console.pot")[0]["msgctxt"]
    changer_entree(copie, f"console/po/{CODE}.po", nom, flou)
    return nom


def espace_reserve(copie):
    nom = next(e["msgctxt"] for e in entrees(copie, "singleheap/po/singleheap.pot") if "{0}" in e["msgid"])
    changer_entree(copie, f"singleheap/po/{CODE}.po", nom, dans_la_traduction("{0}", "{1}"))
    return nom


def en_retard(copie):
    """The template changed, as when a French text is rewritten: the PO file is behind."""
    nom = entrees(copie, "console/web/po/page.pot")[0]["msgctxt"]
    changer_entree(copie, "console/web/po/page.pot", nom, lambda b: b.replace('\nmsgid "', '\nmsgid "Nouveau ', 1))
    return nom


def jeu_de_caracteres(copie):
    chemin = os.path.join(copie, "paquet", "po", f"{CODE}.po")
    liste = blocs(chemin)
    liste[0] = liste[0].replace("charset=UTF-8", "charset=ASCII")
    ecrire(chemin, liste)


def document_incomplet(copie):
    po = f"paquet/documents/po/{CODE}.po"
    premiere = entrees(copie, po)[0]
    chemin = os.path.join(copie, po)
    liste = blocs(chemin)
    i = next(i for i, b in enumerate(liste) if i > 0 and "\nmsgstr" in b)
    debut = liste[i].index("\nmsgstr")
    liste[i] = liste[i][:debut] + '\nmsgstr ""'
    ecrire(chemin, liste)
    return langue.nom(premiere)


def document_change(copie):
    """The French read-me changed, and its template was not made again."""
    with open(os.path.join(copie, "paquet", "LISEZMOI.txt"), "a", encoding="utf-8") as f:
        f.write("\nUn paragraphe de plus.\n")


def langid(copie):
    modele = next(e for e in entrees(copie, "paquet/windows/po/windows.pot") if e["msgctxt"] == "langid")
    changer_entree(copie, f"paquet/windows/po/{CODE}.po", "langid",
                   dans_la_traduction(modele["msgid"], modele["msgid"].replace("0x0", "0x")))
    return "langid"


def hors_liste(copie):
    chemin = os.path.join(copie, "LINGUAS")
    with open(chemin, encoding="utf-8") as f:
        lignes = [l for l in f if l.strip() != CODE]
    with open(chemin, "w", encoding="utf-8") as f:
        f.writelines(lignes)


E = re.escape
FAUTES = {
    "fichier-manquant": (sans_fichier, f"multiheap/po/{CODE}.po",
                         rf"missing: run (msginit -i multiheap/po/multiheap\.pot -o multiheap/po/{CODE}\.po"
                         rf" -l {CODE} --no-translator)$"),
    "flou": (fuzzy, f"console/po/{CODE}.po", r"{}: fuzzy: check the translation, then delete 'fuzzy'"),
    "espace-reserve": (espace_reserve, f"singleheap/po/{CODE}.po",
                       r"{}: not the French text's placeholders: keep each of the French text's \{0\}"),
    "en-retard": (en_retard, f"console/web/po/{CODE}.po",
                  rf"{{}}: in the template, not in the PO file .*: run (msgmerge --update console/web/po/{CODE}\.po"
                  r" console/web/po/page\.pot)$"),
    "jeu-de-caracteres": (jeu_de_caracteres, f"paquet/po/{CODE}.po",
                          r'header: charset=ASCII, not UTF-8: write "Content-Type: text/plain; charset=UTF-8'),
    "document-incomplet": (document_incomplet, f"paquet/documents/po/{CODE}.po",
                           r"{}: not translated: write its translation in msgstr$"),
    "document-change": (document_change, f"paquet/documents/po/{CODE}.po",
                        r"paquet/LISEZMOI\.txt: po4a does not translate it \(.*100%.*\): if the French document"
                        r" changed, run (python3 -m traduction\.langue --documents) from the top"),
    "langid": (langid, f"paquet/windows/po/{CODE}.po", r"{}: not a LANGID such as 0x0407: '0x40C'$"),
    "hors-liste": (hors_liste, "LINGUAS", rf"{CODE} is not in it: add a line '{CODE}'$"),
}


def cas_recette(copie):
    echecs, commande = preparer(copie, False)
    if echecs:
        return echecs
    statut, fautes, fin = verifier(copie, commande)
    if statut != 1 or fin != f"{CODE}: {len(fautes)} faults":
        echecs.append(f"{commande}: status {statut}, last line {fin!r}")
    for faute in fautes:
        if not re.fullmatch(r"\S+\.po: .+: not translated: write its translation in msgstr", faute):
            echecs.append(f"msginit's output fails more than its untranslated entries: {faute}")
    nommes = sorted({f.split(": ")[0] for f in fautes})
    if nommes != attendus():
        echecs.append(f"the untranslated entries named are in {nommes}, not in each of {attendus()}")
    return echecs


def cas_pret(copie):
    echecs, commande = preparer(copie, True)
    if echecs:
        return echecs
    statut, fautes, fin = verifier(copie, commande)
    if statut != 0 or fautes or fin != f"{CODE}: ready":
        echecs.append(f"a translated language is not ready: status {statut}: {fautes + [fin]}")
    return echecs


def cas_faute(copie, faire, fichier, motif):
    echecs, commande = preparer(copie, True)
    if echecs:
        return echecs
    nom = faire(copie)
    motif = "^" + E(fichier) + ": " + (motif.replace("{}", E(str(nom))) if nom else motif)
    statut, fautes, fin = verifier(copie, commande)
    trouvees = [m for m in (re.search(motif, f) for f in fautes) if m]
    if statut != 1 or not trouvees:
        return [f"status {statut}, no fault matches {motif!r}: {fautes + [fin]}"]
    echecs += [f"a fault outside {fichier}: {f}" for f in fautes if not f.startswith(fichier + ":")]
    if trouvees[0].groups():
        conseil = trouvees[0].group(1)
        fini = lancer(conseil, copie)
        statut, fautes, fin = verifier(copie, commande)
        if fini.returncode != 0 or any(re.search(motif, f) for f in fautes):
            echecs.append(f"{conseil!r} (status {fini.returncode} {fini.stderr.strip()!r}) does not put it right:"
                          f" {fautes + [fin]}")
    return echecs


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(["recette", "pret", *FAUTES]))
        return 0
    source, cas = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as d:
        copie = copier(source, d)
        if cas == "recette":
            echecs = cas_recette(copie)
        elif cas == "pret":
            echecs = cas_pret(copie)
        else:
            echecs = cas_faute(copie, *FAUTES[cas])
    return bilan([f"{cas}: {e}" for e in echecs])


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A game added as a developer adds one, in a copy of the tree: the list's last
game copied under a new name, NAME, with what is its own (its folder, its
icons, its scripted games, its texts in the shared catalogues: the pages', the
Windows release's and its manual page's translations) and its name on the list's
line in cmake/jeux.cmake, and nothing else. The copy is built from nothing and
installed into a scratch folder; each case is a test of its own:

usage: nouveau_jeu.py --liste                      the cases, one a line
       nouveau_jeu.py construire SOURCE COPY NAME  the copy, its native build and its install
       nouveau_jeu.py verifier COPY CASE           one case, on what construire made (the
                                                   new game: the last of the copy's list)

- programme: the installed program is the new game, by its --version;
- partie: it plays its complete scripted game through a pipe;
- manuels: its manual page in French and in every language of LINGUAS, its title
  and its NAME line naming it;
- menu: its menu entry, naming the installed program, its icon and translations;
- metainfo and icones: its AppStream metainfo and its icons in the hicolor theme;
- description: the Debian package's description speaks of it;
- essais: the copy's test configure gives it the tests every game has (its command
  line, its robustness, its scripted games through a pipe and in a terminal);
- noms: the copy names the new game nowhere but where a game may be named.
"""
import gzip
import os
import re
import shutil
import subprocess
import sys

from outils import jeux
from tests.e2e.fixtures import Verifications, bilan, langues

INSTALLE = "installe"  # the install's scratch folder in the copy, its prefix /usr
NATIF = os.path.join("build", "natif")
ICI = os.path.dirname(os.path.abspath(__file__))
# The shared catalogues where a game has texts of its own, named after it.
CATALOGUES_PARTAGES = ("console/web/po", "paquet/windows/po", "paquet/documents/po")


def executer(commande, **options):
    """Runs a command; None, or what it said if it failed."""
    fini = subprocess.run(commande, capture_output=True, text=True, **options)
    if fini.returncode == 0:
        return None
    return f"{' '.join(commande)}: status {fini.returncode}\n{fini.stdout[-3000:]}{fini.stderr[-3000:]}"


def renommer(texte, ancien, nouveau):
    return texte.replace(ancien, nouveau).replace(ancien.upper(), nouveau.upper())


def copier_renomme(source, cible, ancien, nouveau):
    """A folder or a file copied with the old game's name changed, in its files'
    names and in their text."""
    chemins = [source] if os.path.isfile(source) else [
        os.path.join(r, f) for r, _, fs in os.walk(source) for f in fs]
    for chemin in chemins:
        relatif = os.path.relpath(chemin, source) if chemin != source else ""
        arrivee = renommer(os.path.join(cible, relatif) if relatif else cible, ancien, nouveau)
        os.makedirs(os.path.dirname(arrivee), exist_ok=True)
        with open(chemin, "rb") as f:
            contenu = f.read()
        try:
            contenu = renommer(contenu.decode("utf-8"), ancien, nouveau).encode("utf-8")
        except UnicodeDecodeError:
            pass  # a picture: as it is
        with open(arrivee, "wb") as f:
            f.write(contenu)
        shutil.copymode(chemin, arrivee)


def textes_partages(copie, ancien, nouveau):
    """The old game's entries of each shared catalogue, once more under the new name,
    as its translators would write them: an entry whose name or text names the old
    game, in any case (their places in the sources, '#:', left out)."""
    for dossier in CATALOGUES_PARTAGES:
        for nom in sorted(os.listdir(os.path.join(copie, dossier))):
            if not nom.endswith((".po", ".pot")):
                continue
            chemin = os.path.join(copie, dossier, nom)
            with open(chemin, encoding="utf-8") as f:
                blocs = f.read().rstrip("\n").split("\n\n")
            nouveaux = []
            for bloc in blocs[1:]:  # the header aside
                lignes = [l for l in bloc.split("\n") if not l.startswith("#:")]
                if any(ancien in l.lower() for l in lignes if not l.startswith("#")):
                    nouveaux.append(renommer("\n".join(lignes), ancien, nouveau))
            with open(chemin, "w", encoding="utf-8") as f:
                f.write("\n\n".join(blocs + nouveaux) + "\n")


def ajouter(copie, nouveau):
    """The new game, as a copy of the list's last one: its own files, and its name
    on the list's line."""
    ancien = jeux.lire(copie)[-1]
    copier_renomme(os.path.join(copie, ancien), os.path.join(copie, nouveau), ancien, nouveau)
    icones = os.path.join(copie, "paquet", "icones")
    for nom in sorted(os.listdir(icones)):
        if re.fullmatch(rf"{re.escape(ancien)}(-[0-9]+)?\.[a-z]+", nom):
            copier_renomme(os.path.join(icones, nom), os.path.join(icones, nom), ancien, nouveau)
    fixtures = os.path.join(copie, "tests", "fixtures")
    copier_renomme(os.path.join(fixtures, ancien), os.path.join(fixtures, nouveau), ancien, nouveau)
    textes_partages(copie, ancien, nouveau)
    liste = os.path.join(copie, "cmake", "jeux.cmake")
    with open(liste, encoding="utf-8") as f:
        texte = f.read()
    texte, n = re.subn(r"^set\(NIM_JEUX ([^)]*)\)$", rf"set(NIM_JEUX \1 {nouveau})", texte, flags=re.M)
    if n != 1:
        raise AssertionError(f"{liste}: no line set(NIM_JEUX ...)")
    with open(liste, "w", encoding="utf-8") as f:
        f.write(texte)


def construire(source, copie, nouveau):
    shutil.rmtree(copie, ignore_errors=True)
    shutil.copytree(source, copie, symlinks=True,
                    ignore=shutil.ignore_patterns("build", "build-*", ".git", "node_modules", "__pycache__"))
    ajouter(copie, nouveau)
    construction = os.path.join(copie, NATIF)
    echec = (executer(["cmake", "-S", copie, "-B", construction, "-DCMAKE_BUILD_TYPE=Release"])
             or executer(["cmake", "--build", construction])
             or executer(["cmake", "--install", construction, "--prefix", "/usr"],
                         env=dict(os.environ, DESTDIR=os.path.join(copie, INSTALLE))))
    return bilan([echec] if echec else [], 1)


# --- The cases, on the copy's build and install ------------------------------------------

def installe(copie, *chemin):
    return os.path.join(copie, INSTALLE, "usr", *chemin)


def programme(copie, nouveau, verifier):
    exe = installe(copie, "games", nouveau)
    fini = subprocess.run([exe, "--version"], capture_output=True, text=True) if os.path.exists(exe) else None
    verifier(f"games/{nouveau} --version", fini is not None and fini.returncode == 0
             and fini.stdout.startswith(nouveau + " "), repr(fini and fini.stdout))


def partie(copie, nouveau, verifier):
    cas = os.path.join(copie, "tests", "fixtures", nouveau, "complet")
    fini = subprocess.run([sys.executable, os.path.join(ICI, "tube.py"), installe(copie, "games", nouveau),
                           cas + ".entree", cas + ".sortie"], capture_output=True, text=True)
    verifier(f"games/{nouveau} plays its complete script", fini.returncode == 0, fini.stdout[-2000:])


def manuels(copie, nouveau, verifier):
    codes = langues(copie)
    dossiers = ["man6", "fr/man6"] + [f"{c}/man6" for c in codes if c != "en"]
    for dossier in dossiers:
        page = installe(copie, "share", "man", *dossier.split("/"), f"{nouveau}.6.gz")
        texte = gzip.open(page).read().decode() if os.path.exists(page) else ""
        verifier(f"share/man/{dossier}/{nouveau}.6.gz, naming the game",
                 re.search(rf"^\.TH {nouveau.upper()} 6 ", texte, re.M) is not None
                 and re.search(rf"^{nouveau} \\- ", texte, re.M) is not None)


def menu(copie, nouveau, verifier):
    entree = installe(copie, "share", "applications", f"org.nim_allumettes.{nouveau}.desktop")
    lignes = open(entree, encoding="utf-8").read().splitlines() if os.path.exists(entree) else []
    for attendue in (f"Exec=/usr/games/{nouveau}", f"TryExec=/usr/games/{nouveau}", f"Icon=org.nim_allumettes.{nouveau}"):
        verifier(f"{os.path.basename(entree)}: {attendue}", attendue in lignes)
    verifier(f"{os.path.basename(entree)}: its name in French", any(l.startswith("Name[fr]=") for l in lignes))


def metainfo(copie, nouveau, verifier):
    chemin = installe(copie, "share", "metainfo", f"org.nim_allumettes.{nouveau}.metainfo.xml")
    texte = open(chemin, encoding="utf-8").read() if os.path.exists(chemin) else ""
    verifier(f"share/metainfo/org.nim_allumettes.{nouveau}.metainfo.xml",
             f"<id>org.nim_allumettes.{nouveau}</id>" in texte and f"<binary>{nouveau}</binary>" in texte)


def icones(copie, nouveau, verifier):
    theme = ["share", "icons", "hicolor"]
    for dossier, nom in [("scalable", ".svg")] + [(f"{t}x{t}", ".png") for t in (48, 64, 128, 256)]:
        verifier(f"hicolor/{dossier}: the icon", os.path.exists(installe(copie, *theme, dossier, "apps",
                                                                         f"org.nim_allumettes.{nouveau}{nom}")))


def description(copie, nouveau, verifier):
    with open(os.path.join(copie, NATIF, "CPackConfig.cmake"), encoding="utf-8") as f:
        texte = f.read()
    champ = re.search(r'^set\(CPACK_DEBIAN_PACKAGE_DESCRIPTION "(.*?)"\)$', texte, re.M | re.S)
    verifier("the Debian description speaks of the game",
             champ is not None and re.search(rf"\b{nouveau}\b", champ.group(1)) is not None)


def essais(copie, nouveau, verifier):
    construction = os.path.join(copie, "build", "essais")
    echec = executer(["cmake", "-S", copie, "-B", construction, "-DNIM_TESTS=ON"])
    verifier("the copy's tests configure", echec is None, echec or "")
    noms = subprocess.run(["ctest", "-N"], cwd=construction, capture_output=True, text=True).stdout
    noms = set(re.findall(r"Test +#[0-9]+: (\S+)", noms))
    for motif in (f"arguments/{nouveau}/.+", f"robustesse/{nouveau}", f"tube/{nouveau}/complet",
                  f"ecran/{nouveau}/complet", "jeux/noms"):
        verifier(f"the test {motif}", any(re.fullmatch(motif, n) for n in noms))


def noms(copie, nouveau, verifier):
    fini = subprocess.run([sys.executable, os.path.join(ICI, "noms_des_jeux.py"), copie, *jeux.lire(copie)],
                          capture_output=True, text=True)
    verifier(f"{nouveau} named nowhere but where a game may be", fini.returncode == 0, fini.stdout[-3000:])


CAS = {"programme": programme, "partie": partie, "manuels": manuels, "menu": menu, "metainfo": metainfo,
       "icones": icones, "description": description, "essais": essais, "noms": noms}


def main():
    commande, arguments = (sys.argv[1:2] or [""])[0], sys.argv[2:]
    if commande == "--liste":
        print("\n".join(CAS))
        return 0
    if commande == "construire" and len(arguments) == 3:
        return construire(*arguments)
    if commande == "verifier" and len(arguments) == 2 and arguments[1] in CAS:
        verifier = Verifications()
        copie, cas = arguments
        CAS[cas](copie, jeux.lire(copie)[-1], verifier)
        return verifier.fin()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())

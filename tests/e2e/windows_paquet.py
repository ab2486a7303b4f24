#!/usr/bin/env python3
"""The Windows release under Wine, in a fresh prefix: the zip, the installer, the
version resource.

usage: windows_paquet.py WINDOWS_BUILD_DIR VERSION PROJECT

- The zip, unpacked: each game (as the build lists them, jeux.txt) plays its
  complete scripted game (tests/fixtures/GAME/complet) through a pipe, with the
  expected transcript and status 1.
- The installer, run with /S: every game in the install folder under Program
  Files, the Start-menu shortcuts, the Add/Remove Programs entry with its icon
  (the first game's) and size; the installed first game plays its scripted game. Run again over
  that install, the same.
- With a game running (waiting at a question on a pipe): the installer refuses
  with status 2, and the entry's silent uninstall command ends with status 2 and
  leaves the install whole; once the game has ended, the same command removes
  the folder, the shortcuts and the entry. Installed again, the uninstaller run
  with /S alone removes them too.
- Each game's version resource holds the project's version, in each language,
  and its icon is in its resources.
- The zip's and the install's read-me a language, each in its language, CR LF and
  UTF-8, with a byte order mark where it goes beyond ASCII, named by its
  catalogue (the zip marking a name beyond ASCII as UTF-8, as Explorer reads it);
  the installer under each language's interface installs that language's
  shortcuts and entry, which an uninstall removes, under a French interface but
  for the first language's, under its own.

The languages are French and those of LINGUAS, and every text a check looks for
comes from their catalogues (paquet/windows/po, paquet/documents/po, the games').
"""
import glob
import locale
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

from tests.e2e.fixtures import (FIXTURES, LOCALE_C, RACINE, Verifications, environnement_en_locale, langues, locale_entiere,
                      par_tube, texte, textes)
from outils import catalogue
from tests.e2e.wine import preparer_prefixe
from paquet.windows import textes as ecrivain  # the writer of the release's texts: its shortcuts


JEUX = []  # the games, as the build lists them (jeux.txt in its folder): main sets them
DOSSIER = "Nim en console"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


# The Windows release's texts of each language, French first.
LANGUES = {code: {nom: formes[0] for nom, formes in textes(None if code == "fr" else code, "windows", False).items()}
           for code in ["fr"] + langues()}


def titre_lisezmoi(code):
    """The first line of the read-me in a language: its documents' catalogue's."""
    with open(os.path.join(RACINE, "paquet", "LISEZMOI.txt"), encoding="utf-8") as f:
        titre = f.readline().rstrip("\n")
    if code == "fr":
        return titre
    po = os.path.join(RACINE, "paquet", "documents", "po", f"{code}.po")
    return next(e["msgstr"][0] for e in catalogue.lire(po) if e["msgid"].startswith(titre + "\n")).split("\n")[0]


def nom_de_locale(code):
    """The POSIX locale of a language's LANGID: ru_RU for 0x0419."""
    return locale.windows_locale[int(LANGUES[code]["langid"], 16)] + ".UTF-8"


def environnement(env, code):
    """Wine's interface in a language: the locale of its LANGID, the whole locale."""
    return environnement_en_locale(locale_entiere(LANG=nom_de_locale(code), LC_ALL=nom_de_locale(code)),
                                   base=env)


def faire_locales(dossier):
    """Each language's locale, made in `dossier` for LOCPATH: Wine takes the interface's
    language from the locale, and the character set of the files' names on this side
    too, which is ASCII where the locale is not installed (a Cyrillic file name then
    never reaches the disk). The faults, where the locales' sources are missing."""
    fautes = []
    for code in LANGUES:
        nom = nom_de_locale(code)
        fini = subprocess.run(["localedef", "-c", "-i", nom.removesuffix(".UTF-8"), "-f", "UTF-8",
                               os.path.join(dossier, nom)], capture_output=True, text=True)
        if not os.path.isdir(os.path.join(dossier, nom)):
            fautes.append(f"{nom}: {fini.stderr.strip()} (Debian's locales has the sources)")
    return fautes


verifier = Verifications()


def wine(arguments, env, attendre=True, **options):
    """Runs a Windows program; with `attendre`, also waits for every process it left
    (not while a game of the test runs, which would never end)."""
    fini = subprocess.run(["wine"] + arguments, env=env, timeout=300, **options)
    if attendre:
        subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
    return fini


def jouer(nom, exe, env):
    cas = os.path.basename(exe).removesuffix(".exe") + "/complet"
    with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
        script = f.read()
    attendu = par_tube(os.path.join(FIXTURES, cas + ".sortie"))
    fini = subprocess.run(["wine", exe], input=script, capture_output=True, env=env, timeout=120)
    verifier(nom, fini.returncode == 1 and fini.stdout == attendu,
             f"status {fini.returncode}, {len(fini.stdout)} bytes of {len(attendu)}")


def version_de(exe):
    """The file version and the ProductVersion string of the version resource."""
    with open(exe, "rb") as f:
        donnees = f.read()
    fixe = donnees.find(struct.pack("<I", 0xFEEF04BD))
    if fixe < 0:
        return None, None
    ms, ls = struct.unpack_from("<II", donnees, fixe + 8)
    numeros = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"
    cle = donnees.find("ProductVersion\0".encode("utf-16-le"), fixe)
    debut = cle + len("ProductVersion\0".encode("utf-16-le"))
    debut += (4 - debut % 4) % 4  # the value is aligned on 32 bits
    fin = donnees.find(b"\0\0", debut)
    fin += (fin - debut) % 2
    return numeros, donnees[debut:fin].decode("utf-16-le")


def icone_de(exe):
    """Whether the executable's resources hold an icon group (type 14)."""
    # Its headings are translated: the C locale's.
    vidage = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                            text=True, check=True, env=environnement_en_locale(LOCALE_C)).stdout
    return re.search(r"^[0-9a-f]+ {3}Entry: ID: 0x00000e,", vidage, re.M) is not None


def registre(cle, valeur, env):
    """A value of the registry, or None: a string as it is, a DWORD as 0x and its 8
    digits. Read from `reg export`, in UTF-16, so that no console's code page stands
    between a name beyond ASCII and the test."""
    with tempfile.TemporaryDirectory() as d:
        fichier = os.path.join(d, "cle.reg")
        wine(["reg", "export", cle, "Z:" + fichier.replace("/", "\\"), "/y"], env, attendre=False,
             capture_output=True)
        if not os.path.exists(fichier):
            return None
        with open(fichier, encoding="utf-16") as f:
            texte = f.read()
    m = re.search(rf'^"{re.escape(valeur)}"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{{8}}))$', texte, re.M)
    if m is None:
        return None
    return "0x" + m.group(2) if m.group(2) else re.sub(r"\\(.)", r"\1", m.group(1))


def taille_kib(dossier):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(dossier) for f in fs) // 1024


class JeuOuvert:
    """The installed first game waiting at its first question, on a pipe."""

    def __init__(self, exe, env):
        self.jeu = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, env=env)
        lu = b""
        question = texte("question_affichage", catalogue=JEUX[0]).strip()
        while question not in lu:
            morceau = self.jeu.stdout.read1(4096)
            if not morceau:
                raise AssertionError(f"the game did not ask its first question: {lu[-200:]!r}")
            lu += morceau

    def fermer(self):
        self.jeu.stdin.close()
        self.jeu.stdout.read()
        return self.jeu.wait(timeout=60)


def desinstaller_en_silence(cle, env, ici):
    """The entry's QuietUninstallString, run as a deployment tool does; its status."""
    commande = registre(cle, "QuietUninstallString", env)
    lot = os.path.join(ici, "desinstaller.bat")
    with open(lot, "w", newline="\r\n") as f:
        f.write(f"@{commande}\nexit /b %errorlevel%\n")
    return wine(["cmd", "/c", lot], env, attendre=False).returncode


def ressources(construit, version):
    """Each game's version resource, in each language, and its icon."""
    for jeu in JEUX:
        exe = os.path.join(construit, jeu, jeu + ".exe")
        numeros, chaine = version_de(exe)
        verifier(f"version resource of {jeu}.exe", numeros == version and chaine == version,
                 f"file version {numeros}, ProductVersion {chaine!r}")
        verifier(f"icon of {jeu}.exe", icone_de(exe))
        with open(exe, "rb") as f:
            donnees = f.read()
        for code, t in LANGUES.items():
            bloc = f"{int(t['langid'], 16):04X}04B0"
            verifier(f"version resource of {jeu}.exe in {code}", bloc.encode("utf-16-le") in donnees
                     and t[f"description_{jeu}_exe"].encode("utf-16-le") in donnees)


def prefixe_de_wine(prefixe, locales):
    """The fresh prefix, with the languages' locales made in `locales`: its
    environment. The installer speaks the interface's language, which Wine takes
    from the locale: French, as the checks expect, but at the last installs, each
    other's."""
    fautes = faire_locales(locales)
    verifier("the languages' locales", not fautes, "; ".join(fautes))
    env = environnement(dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefixe, LOCPATH=locales), "fr")
    preparer_prefixe(env)
    return env


def le_zip(zip_, ici, env):
    """The zip, unpacked into `ici`: its files, its names beyond ASCII marked UTF-8,
    each read-me in its language, and each game played from it."""
    lisezmoi = [t["lisezmoi"] for t in LANGUES.values()]
    with zipfile.ZipFile(zip_) as z:
        noms = sorted(os.path.basename(n) for n in z.namelist())
        hors_ascii = [i.filename for i in z.infolist() if not i.filename.isascii() and not i.flag_bits & 0x800]
        z.extractall(ici)
    verifier("zip contents", noms == sorted(["LICENSE", *lisezmoi, *(j + ".exe" for j in JEUX)]),
             str(noms))
    verifier("zip: the names beyond ASCII marked UTF-8", not hors_ascii, str(hors_ascii))
    for code, nom in zip(LANGUES, lisezmoi):
        chemins = glob.glob(os.path.join(ici, "*", nom))
        with open(chemins[0] if chemins else os.devnull, "rb") as f:
            texte = f.read()
        marque = b"\xef\xbb\xbf" if not texte.removeprefix(b"\xef\xbb\xbf").isascii() else b""
        verifier(f"{nom}: in {code}, in UTF-8 (a byte order mark beyond ASCII), in CR LF",
                 texte.startswith(marque + titre_lisezmoi(code).encode() + b"\r\n")
                 and texte.count(b"\n") == texte.count(b"\r\n"), repr(texte[:80]))
    for jeu in JEUX:
        jouer(f"{jeu}.exe from the zip", glob.glob(os.path.join(ici, "*", jeu + ".exe"))[0],
              env)


class Installation:
    """Where the installer puts the release in the prefix, under the package's entry
    `cle`, and the checks of an install, whole or gone."""

    def __init__(self, prefixe, env, cle, version):
        self.env, self.cle, self.version = env, cle, version
        self.dossier = os.path.join(prefixe, "drive_c", "Program Files", DOSSIER)
        self.menu = os.path.join(prefixe, "drive_c", "ProgramData", "Microsoft", "Windows",
                                 "Start Menu", "Programs", DOSSIER)
        self.fichiers = [*(j + ".exe" for j in JEUX), *(t["lisezmoi"] for t in LANGUES.values()),
                         "LICENSE", "Desinstaller.exe"]
        # Each language's shortcuts in the Start menu.
        self.raccourcis = {code: {t[lien] + ".lnk" for lien in ecrivain.liens(JEUX)} for code, t in LANGUES.items()}

    def entiere(self, quand, voulus=None):
        """The installed files, the shortcuts (French's, or `voulus`) and the entry."""
        voulus = self.raccourcis["fr"] if voulus is None else voulus
        manque = [f for f in self.fichiers if not os.path.isfile(os.path.join(self.dossier, f))]
        verifier(f"{quand}: the installed files", not manque, f"missing {manque}")
        presents = set(os.listdir(self.menu)) if os.path.isdir(self.menu) else set()
        verifier(f"{quand}: the Start-menu shortcuts", voulus == presents, str(sorted(presents)))
        entree = wine(["reg", "query", self.cle], self.env, attendre=False, capture_output=True)
        verifier(f"{quand}: the Add/Remove Programs entry",
                 all(t in entree.stdout for t in (b"DisplayName", self.version.encode(),
                                                  b"Publisher", b"UninstallString")),
                 entree.stdout.decode(errors="replace"))

    def jouable(self, quand):
        """Whole, the entry's icon and size told, and the installed first game playing."""
        self.entiere(quand)
        icone = registre(self.cle, "DisplayIcon", self.env)
        verifier(f"{quand}: DisplayIcon", icone is not None and icone.endswith(f"\\{JEUX[0]}.exe,0"),
                 str(icone))
        taille = registre(self.cle, "EstimatedSize", self.env)
        reelle = taille_kib(self.dossier)
        verifier(f"{quand}: EstimatedSize", taille is not None
                 and abs(int(taille, 16) - reelle) <= 8, f"{taille} for {reelle} KiB")
        jouer(f"{quand}: the installed {JEUX[0]}.exe", os.path.join(self.dossier, f"{JEUX[0]}.exe"), self.env)

    def partie(self, quand):
        """Nothing left: the folder, the shortcuts and the entry gone."""
        verifier(f"{quand}: the folder", not os.path.exists(self.dossier), str(os.listdir(self.dossier))
                 if os.path.exists(self.dossier) else "")
        verifier(f"{quand}: the shortcuts", not os.path.exists(self.menu))
        entree = wine(["reg", "query", self.cle], self.env, capture_output=True)
        verifier(f"{quand}: the entry", entree.returncode != 0, entree.stdout.decode(errors="replace"))


def installer_deux_fois(setup, installation):
    """The installer with /S, then again over that install: whole and playing each time."""
    wine([setup, "/S"], installation.env)
    installation.jouable("installed")
    wine([setup, "/S"], installation.env)
    installation.jouable("installed over the earlier install")


def avec_un_jeu_ouvert(setup, installation, ici):
    """A game running: the installer and the silent uninstall refuse with status 2,
    the install left whole; once it has ended, the silent uninstall removes all."""
    env = installation.env
    ouvert = JeuOuvert(os.path.join(installation.dossier, f"{JEUX[0]}.exe"), env)
    refus = subprocess.run(["wine", setup, "/S"], env=env, timeout=300).returncode
    verifier("a game running: the installer refuses with status 2", refus == 2, f"status {refus}")
    statut = desinstaller_en_silence(installation.cle, env, ici)
    verifier("a game running: the silent uninstall ends with status 2", statut == 2,
             f"status {statut}")
    installation.entiere("a game running, after the uninstall")
    verifier("the game ends", ouvert.fermer() == 1)
    subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
    statut = desinstaller_en_silence(installation.cle, env, ici)
    verifier("the game ended: the silent uninstall ends with status 0", statut == 0,
             f"status {statut}")
    subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
    installation.partie("uninstalled in place")


def dans_chaque_langue(setup, installation):
    """Each language under its own interface: its shortcuts and entry; uninstalled
    by the uninstaller's /S under French's, which removes them all the same, but
    the first, under its own."""
    env = installation.env
    for rang, code in enumerate(langues()):
        env_langue = environnement(env, code)
        wine([setup, "/S"], env_langue)
        installation.entiere(f"installed in {code}", installation.raccourcis[code])
        nom = registre(installation.cle, "DisplayName", env)
        verifier(f"installed in {code}: the entry's name", nom == LANGUES[code]["produit"], str(nom))
        wine([os.path.join(installation.dossier, "Desinstaller.exe"), "/S"], env_langue if rang == 0 else env)
        fin = time.monotonic() + 60
        while os.path.exists(installation.dossier) and time.monotonic() < fin:
            time.sleep(0.5)
        installation.partie(f"installed in {code}, uninstalled in {code if rang == 0 else 'fr'}")


def main():
    construit, version, projet = sys.argv[1:4]
    with open(os.path.join(construit, "jeux.txt"), encoding="utf-8") as f:
        JEUX[:] = f.read().split()
    cle = f"{UNINSTALL}\\{projet}"  # the package's entry, named after the project
    setup = os.path.join(construit, f"{projet}-{version}-win64-setup.exe")
    ressources(construit, version)
    with tempfile.TemporaryDirectory() as prefixe, tempfile.TemporaryDirectory() as ici, \
            tempfile.TemporaryDirectory() as locales:
        env = prefixe_de_wine(prefixe, locales)
        le_zip(os.path.join(construit, f"{projet}-{version}-win64.zip"), ici, env)
        installation = Installation(prefixe, env, cle, version)
        installer_deux_fois(setup, installation)
        avec_un_jeu_ouvert(setup, installation, ici)
        dans_chaque_langue(setup, installation)
    return verifier.fin()


if __name__ == "__main__":
    sys.exit(main())

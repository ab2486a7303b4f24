#!/usr/bin/env python3
"""The Windows release under Wine, in a fresh prefix: the zip, the installer, the
version resource.

usage: windows_paquet.py WINDOWS_BUILD_DIR VERSION PROJECT

- The zip, unpacked: each game plays its scripted game through a pipe, with the
  expected transcript and status 1.
- The installer, run with /S: both games in the install folder under Program
  Files, the Start-menu shortcuts, the Add/Remove Programs entry with its icon
  and size; the installed multiheap.exe plays its scripted game. Run again over
  that install, the same.
- With a game running (waiting at a question on a pipe): the installer refuses
  with status 2, and the entry's silent uninstall command ends with status 2 and
  leaves the install whole; once the game has ended, the same command removes
  the folder, the shortcuts and the entry. Installed again, the uninstaller run
  with /S alone removes them too.
- Each game's version resource holds the project's version, in French, English
  and German, and its icon is in its resources.
- The zip's and the install's read-me a language, the German one in UTF-8; the
  installer under a German interface installs German shortcuts and entry, which
  an uninstall under a French one removes.
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

from fixtures import FIXTURES, par_tube
from wine import preparer_prefixe

os.environ["LC_ALL"] = "C"  # the transcripts are French: the C locale, whatever the developer's

PARTIES = {"multiheap": "multiheap/exemple", "singleheap": "singleheap/partie"}
DOSSIER = "Nim en console"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"

resultats = []


def verifier(nom, condition, detail=""):
    resultats.append(condition)
    print(f"{'ok' if condition else 'FAILED'}: {nom}{'' if condition else ': ' + detail}")


def wine(arguments, env, attendre=True, **options):
    """Runs a Windows program; with `attendre`, also waits for every process it left
    (not while a game of the test runs, which would never end)."""
    fini = subprocess.run(["wine"] + arguments, env=env, timeout=300, **options)
    if attendre:
        subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
    return fini


def jouer(nom, exe, env):
    cas = PARTIES[os.path.basename(exe).removesuffix(".exe")]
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
    vidage = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                            text=True, check=True).stdout
    return re.search(r"^[0-9a-f]+ {3}Entry: ID: 0x00000e,", vidage, re.M) is not None


def registre(cle, valeur, env):
    """A value of the registry as `reg query` prints it, or None."""
    fini = wine(["reg", "query", cle, "/v", valeur], env, attendre=False, capture_output=True)
    ligne = re.search(rf"{valeur}\s+REG_\w+\s+(.*)", fini.stdout.decode(errors="replace"))
    return ligne.group(1).strip() if ligne else None


def taille_kib(dossier):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(dossier) for f in fs) // 1024


class JeuOuvert:
    """The installed multiheap.exe waiting at its first question, on a pipe."""

    def __init__(self, exe, env):
        self.jeu = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, env=env)
        lu = b""
        while b"Voulez vous afficher" not in lu:
            morceau = self.jeu.stdout.read1(4096)
            if not morceau:
                raise AssertionError(f"the game did not ask its first question: {lu[-200:]!r}")
            lu += morceau

    def fermer(self):
        self.jeu.stdin.close()
        self.jeu.stdout.read()
        return self.jeu.wait(timeout=60)


def desinstaller_en_silence(installe, env, ici):
    """The entry's QuietUninstallString, run as a deployment tool does; its status."""
    commande = registre(CLE, "QuietUninstallString", env)
    lot = os.path.join(ici, "desinstaller.bat")
    with open(lot, "w", newline="\r\n") as f:
        f.write(f"@{commande}\nexit /b %errorlevel%\n")
    return wine(["cmd", "/c", lot], env, attendre=False).returncode


def main():
    global CLE
    construit, version, projet = sys.argv[1:4]
    CLE = f"{UNINSTALL}\\{projet}"  # the package's entry, named after the project
    zip_ = os.path.join(construit, f"{projet}-{version}-win64.zip")
    setup = os.path.join(construit, f"{projet}-{version}-win64-setup.exe")
    for jeu in PARTIES:
        numeros, chaine = version_de(os.path.join(construit, jeu, jeu + ".exe"))
        verifier(f"version resource of {jeu}.exe", numeros == version and chaine == version,
                 f"file version {numeros}, ProductVersion {chaine!r}")
        verifier(f"icon of {jeu}.exe", icone_de(os.path.join(construit, jeu, jeu + ".exe")))
        with open(os.path.join(construit, jeu, jeu + ".exe"), "rb") as f:
            donnees = f.read()
        for langue, bloc in (("French", "040C04B0"), ("English", "040904B0"), ("German", "040704B0")):
            verifier(f"version resource of {jeu}.exe in {langue}", bloc.encode("utf-16-le") in donnees)
        verifier(f"version resource of {jeu}.exe: German letters",
                 "Streichh\u00f6lzer".encode("utf-16-le") in donnees)

    with tempfile.TemporaryDirectory() as prefixe, tempfile.TemporaryDirectory() as ici:
        # The installer speaks the interface's language, which Wine takes from the
        # locale: French, as the checks expect, but at the last install, English.
        env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefixe, LANG="fr_FR.UTF-8",
                   LC_ALL="fr_FR.UTF-8")
        env_anglais = dict(env, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
        env_allemand = dict(env, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
        preparer_prefixe(env)

        with zipfile.ZipFile(zip_) as z:
            noms = sorted(os.path.basename(n) for n in z.namelist())
            z.extractall(ici)
        verifier("zip contents", noms == ["LICENSE", "LIESMICH.txt", "LISEZMOI.txt", "README.txt",
                                          "multiheap.exe", "singleheap.exe"], str(noms))
        with open(glob.glob(os.path.join(ici, "*", "LIESMICH.txt"))[0], "rb") as f:
            liesmich = f.read()
        verifier("LIESMICH.txt: German, in UTF-8 with its byte order mark, in CR LF",
                 liesmich.startswith(b"\xef\xbb\xbfNIM IN DER KONSOLE\r\n")
                 and "Streichh\u00f6lzer".encode() in liesmich and liesmich.count(b"\n") == liesmich.count(b"\r\n"))
        lisezmoi = glob.glob(os.path.join(ici, "*", "LISEZMOI.txt"))[0]
        with open(lisezmoi, "rb") as f:
            texte = f.read()
        verifier("LISEZMOI.txt in CR LF", texte.count(b"\n") == texte.count(b"\r\n") > 0)
        for jeu in PARTIES:
            jouer(f"{jeu}.exe from the zip", glob.glob(os.path.join(ici, "*", jeu + ".exe"))[0],
                  env)

        installe = os.path.join(prefixe, "drive_c", "Program Files", DOSSIER)
        menu = os.path.join(prefixe, "drive_c", "ProgramData", "Microsoft", "Windows",
                            "Start Menu", "Programs", DOSSIER)
        fichiers = ["multiheap.exe", "singleheap.exe", "LISEZMOI.txt", "README.txt", "LIESMICH.txt",
                    "LICENSE", "Desinstaller.exe"]
        raccourcis_voulus = {"Nim de Marienbad.lnk", "Nim a un tas.lnk", "Lisez-moi.lnk",
                             "Desinstaller.lnk"}
        raccourcis_anglais = {"Marienbad Nim.lnk", "Nim with one heap.lnk", "Read me.lnk",
                              "Uninstall.lnk"}
        raccourcis_allemands = {"Marienbad-Nim.lnk", "Nim mit einem Haufen.lnk", "Lies mich.lnk",
                                "Deinstallieren.lnk"}

        def install_entiere(quand, voulus=raccourcis_voulus):
            manque = [f for f in fichiers if not os.path.isfile(os.path.join(installe, f))]
            verifier(f"{quand}: the installed files", not manque, f"missing {manque}")
            raccourcis = set(os.listdir(menu)) if os.path.isdir(menu) else set()
            verifier(f"{quand}: the Start-menu shortcuts", voulus == raccourcis,
                     str(sorted(raccourcis)))
            entree = wine(["reg", "query", CLE], env, attendre=False, capture_output=True)
            verifier(f"{quand}: the Add/Remove Programs entry",
                     all(t in entree.stdout for t in (b"DisplayName", version.encode(),
                                                      b"Publisher", b"UninstallString")),
                     entree.stdout.decode(errors="replace"))

        def partie_installee(quand):
            install_entiere(quand)
            icone = registre(CLE, "DisplayIcon", env)
            verifier(f"{quand}: DisplayIcon", icone is not None and icone.endswith(r"\multiheap.exe,0"),
                     str(icone))
            taille = registre(CLE, "EstimatedSize", env)
            reelle = taille_kib(installe)
            verifier(f"{quand}: EstimatedSize", taille is not None
                     and abs(int(taille, 16) - reelle) <= 8, f"{taille} for {reelle} KiB")
            jouer(f"{quand}: the installed multiheap.exe", os.path.join(installe, "multiheap.exe"), env)

        def desinstallee(quand):
            verifier(f"{quand}: the folder", not os.path.exists(installe), str(os.listdir(installe))
                     if os.path.exists(installe) else "")
            verifier(f"{quand}: the shortcuts", not os.path.exists(menu))
            entree = wine(["reg", "query", CLE], env, capture_output=True)
            verifier(f"{quand}: the entry", entree.returncode != 0, entree.stdout.decode(errors="replace"))

        wine([setup, "/S"], env)
        partie_installee("installed")
        wine([setup, "/S"], env)
        partie_installee("installed over the earlier install")

        ouvert = JeuOuvert(os.path.join(installe, "multiheap.exe"), env)
        refus = subprocess.run(["wine", setup, "/S"], env=env, timeout=300).returncode
        verifier("a game running: the installer refuses with status 2", refus == 2, f"status {refus}")
        statut = desinstaller_en_silence(installe, env, ici)
        verifier("a game running: the silent uninstall ends with status 2", statut == 2,
                 f"status {statut}")
        install_entiere("a game running, after the uninstall")
        verifier("the game ends", ouvert.fermer() == 1)
        subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
        statut = desinstaller_en_silence(installe, env, ici)
        verifier("the game ended: the silent uninstall ends with status 0", statut == 0,
                 f"status {statut}")
        subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
        desinstallee("uninstalled in place")

        wine([setup, "/S"], env_anglais)
        install_entiere("installed again, in English", raccourcis_anglais)
        wine([os.path.join(installe, "Desinstaller.exe"), "/S"], env_anglais)
        fin = time.monotonic() + 60
        while os.path.exists(installe) and time.monotonic() < fin:
            time.sleep(0.5)
        desinstallee("uninstalled with /S, in English")

        # German under a German interface; uninstalled under a French one, which
        # removes the German shortcuts all the same.
        wine([setup, "/S"], env_allemand)
        install_entiere("installed in German", raccourcis_allemands)
        nom = registre(CLE, "DisplayName", env)
        verifier("installed in German: the entry's name", nom == "Nim in der Konsole", str(nom))
        wine([os.path.join(installe, "Desinstaller.exe"), "/S"], env)
        fin = time.monotonic() + 60
        while os.path.exists(installe) and time.monotonic() < fin:
            time.sleep(0.5)
        desinstallee("installed in German, uninstalled in French")
    echecs = resultats.count(False)
    print(f"{len(resultats) - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The Windows release under Wine, in a fresh prefix: the zip, the installer, the
version resource.

usage: windows_paquet.py WINDOWS_BUILD_DIR VERSION

- The zip, unpacked: each game plays its scripted game through a pipe, with the
  expected transcript and status 1.
- The installer, run with /S: both games in the install folder under Program
  Files, the Start-menu shortcuts, the Add/Remove Programs entry; the installed
  multiheap.exe plays its scripted game; the uninstaller, run with /S, removes the
  folder, the shortcuts and the entry.
- Each game's version resource holds the project's version.
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

from fixtures import FIXTURES

PARTIES = {"multiheap": "multiheap/exemple", "singleheap": "singleheap/partie"}
DOSSIER = "Nim en console"
CLE = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\nim-allumettes"

resultats = []


def verifier(nom, condition, detail=""):
    resultats.append(condition)
    print(f"{'ok' if condition else 'FAILED'}: {nom}{'' if condition else ': ' + detail}")


def wine(arguments, env, **options):
    fini = subprocess.run(["wine"] + arguments, env=env, timeout=300, **options)
    subprocess.run(["wineserver", "-w"], env=env, timeout=300, check=False)
    return fini


def jouer(nom, exe, env):
    cas = PARTIES[os.path.basename(exe).removesuffix(".exe")]
    with open(os.path.join(FIXTURES, cas + ".entree"), "rb") as f:
        script = f.read()
    with open(os.path.join(FIXTURES, cas + ".sortie"), "rb") as f:
        attendu = f.read().replace(b"<pause>", b"").replace(b"<CLS>", b"")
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


def main():
    construit, version = sys.argv[1:3]
    zip_ = os.path.join(construit, f"nim-allumettes-{version}-win64.zip")
    setup = os.path.join(construit, f"nim-allumettes-{version}-win64-setup.exe")
    for jeu in PARTIES:
        numeros, chaine = version_de(os.path.join(construit, jeu, jeu + ".exe"))
        verifier(f"version resource of {jeu}.exe", numeros == version and chaine == version,
                 f"file version {numeros}, ProductVersion {chaine!r}")

    with tempfile.TemporaryDirectory() as prefixe, tempfile.TemporaryDirectory() as ici:
        env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefixe, LANG="C", LC_ALL="C")
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=False)

        with zipfile.ZipFile(zip_) as z:
            noms = sorted(os.path.basename(n) for n in z.namelist())
            z.extractall(ici)
        verifier("zip contents", noms == ["LICENSE", "LISEZMOI.txt", "multiheap.exe",
                                          "singleheap.exe"], str(noms))
        lisezmoi = glob.glob(os.path.join(ici, "*", "LISEZMOI.txt"))[0]
        with open(lisezmoi, "rb") as f:
            texte = f.read()
        verifier("LISEZMOI.txt in CR LF", texte.count(b"\n") == texte.count(b"\r\n") > 0)
        for jeu in PARTIES:
            jouer(f"{jeu}.exe from the zip", glob.glob(os.path.join(ici, "*", jeu + ".exe"))[0],
                  env)

        wine([setup, "/S"], env)
        installe = os.path.join(prefixe, "drive_c", "Program Files", DOSSIER)
        menu = os.path.join(prefixe, "drive_c", "ProgramData", "Microsoft", "Windows",
                            "Start Menu", "Programs", DOSSIER)
        for jeu in PARTIES:
            verifier(f"{jeu}.exe installed", os.path.isfile(os.path.join(installe, jeu + ".exe")))
        raccourcis = sorted(os.listdir(menu)) if os.path.isdir(menu) else []
        verifier("Start-menu shortcuts", {"Nim de Marienbad.lnk", "Nim a un tas.lnk"}
                 <= set(raccourcis), str(raccourcis))
        entree = wine(["reg", "query", CLE], env, capture_output=True)
        verifier("Add/Remove Programs entry",
                 all(t in entree.stdout for t in (b"DisplayName", version.encode(), b"Publisher",
                                                  b"UninstallString")),
                 entree.stdout.decode(errors="replace"))
        jouer("the installed multiheap.exe", os.path.join(installe, "multiheap.exe"), env)

        wine([os.path.join(installe, "Desinstaller.exe"), "/S"], env)
        fin = time.monotonic() + 60
        while os.path.exists(installe) and time.monotonic() < fin:
            time.sleep(0.5)
        verifier("uninstalled: the folder", not os.path.exists(installe))
        verifier("uninstalled: the shortcuts", not os.path.exists(menu))
        entree = wine(["reg", "query", CLE], env, capture_output=True)
        verifier("uninstalled: the entry", entree.returncode != 0, entree.stdout.decode())
    echecs = resultats.count(False)
    print(f"{len(resultats) - echecs} passed, {echecs} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

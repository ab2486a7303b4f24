#!/usr/bin/env python3
"""Makes the icons' PNGs and Windows .ico from their SVG sources, with Debian's
rsvg-convert (librsvg2-bin). The results are committed beside the sources; run
this again after a change to an SVG, or with --verifier to check that they are
what the sources give. Each GAME's drawing is GAME.svg; the first one's is the
site's too.

usage: faire.py [--verifier] GAME...     (from the top of the tree, the games of the
       list: faire.py $(cmake -P cmake/jeux.cmake))
"""
import os
import struct
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
TAILLES_PNG = (48, 64, 128, 256)  # the hicolor theme's
TAILLES_ICO = (16, 32, 48, 256)   # a Windows icon's
TAILLES_SITE = (192, 512)          # a web app manifest's, from the classic game's drawing


def png(svg, taille):
    return subprocess.run(["rsvg-convert", "-w", str(taille), "-h", str(taille), svg],
                          check=True, capture_output=True).stdout


def ico(images):
    """An icon file whose images are PNGs, as Windows reads them since Vista."""
    entete = struct.pack("<HHH", 0, 1, len(images))
    position = 6 + 16 * len(images)
    repertoire = b""
    for taille, donnees in images:
        cote = 0 if taille == 256 else taille  # 0 stands for 256
        repertoire += struct.pack("<BBBBHHII", cote, cote, 0, 0, 1, 32, len(donnees), position)
        position += len(donnees)
    return entete + repertoire + b"".join(d for _, d in images)


def fichiers(jeux):
    for jeu in jeux:
        svg = os.path.join(ICI, jeu + ".svg")
        rendus = {t: png(svg, t) for t in sorted(set(TAILLES_PNG) | set(TAILLES_ICO))}
        for t in TAILLES_PNG:
            yield f"{jeu}-{t}.png", rendus[t]
        yield f"{jeu}.ico", ico([(t, rendus[t]) for t in TAILLES_ICO])
    for t in TAILLES_SITE:
        yield f"site-{t}.png", png(os.path.join(ICI, jeux[0] + ".svg"), t)


def main():
    verifier = sys.argv[1:2] == ["--verifier"]
    jeux = sys.argv[2:] if verifier else sys.argv[1:]
    if not jeux or any(j.startswith("-") for j in jeux):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    differents = []
    for nom, donnees in fichiers(jeux):
        chemin = os.path.join(ICI, nom)
        if verifier:
            with open(chemin, "rb") as f:
                if f.read() != donnees:
                    differents.append(nom)
        else:
            with open(chemin, "wb") as f:
                f.write(donnees)
    if differents:
        print(f"not what the SVG sources give: {', '.join(differents)}; run paquet/icones/faire.py {' '.join(jeux)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The build's tools for the texts and their languages, for every script of the
tree: the list of languages (linguas: LINGUAS), the catalogues' reader and
compiler (catalogue: each template, NAME.pot, and its PO files), and the
commands of __main__ (`python3 -m outils --help`).

Its users import it as `outils`, from the top of the tree, which is on Python's
path: the build, CTest and the test scripts put it in PYTHONPATH; a person runs a
script from the top with `python3 -m` (python3 -m traduction.langue), which puts
the current folder there. None edits sys.path.
"""
import os

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # the top of the tree
LINGUAS = os.path.join(RACINE, "LINGUAS")

# Each catalogue by name, its template from the top of the tree, a PO file a
# language beside it: the one the games share, the pages' words, the packages'
# texts (English their source), the prose documents' and the Windows release's;
# and each game's own, by the game's name (modele).
MODELES = {"console": "console/po/console.pot", "page": "console/web/po/page.pot",
           "paquet": "paquet/po/paquet.pot", "documents": "paquet/documents/po/documents.pot",
           "windows": "paquet/windows/po/windows.pot"}


def modele(catalogue):
    """The template of a catalogue by its name (MODELES), a game's GAME/po/GAME.pot."""
    return MODELES.get(catalogue, f"{catalogue}/po/{catalogue}.pot")

"""The games, as cmake/jeux.cmake lists them (NIM_JEUX, the one place that names
them), for the scripts that run without a build: read by CMake itself, which
prints the list, and the documents' configuration for po4a that it writes from its
model, each game's manual page in it. A script that a build runs gets the list
from the build instead (its arguments, or jeux.txt in the build's folder).
"""
import functools
import os
import subprocess

from outils import RACINE


def _cmake(racine, *options):
    return subprocess.run(["cmake", *options, "-P", os.path.join(racine, "cmake", "jeux.cmake")],
                          capture_output=True, text=True, check=True).stdout


@functools.cache
def lire(racine=RACINE):
    """The games of the tree `racine`, in the list's order."""
    return tuple(_cmake(racine).split())


def po4a_cfg(sortie, racine=RACINE):
    """The documents' configuration of the tree `racine`, written to `sortie`; its text."""
    _cmake(racine, f"-DPO4A_CFG={sortie}")
    with open(sortie, encoding="utf-8") as f:
        return f.read()

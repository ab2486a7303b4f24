#!/usr/bin/env python3
"""Writes the hosted site's web app manifests, one a language: the name, the
description and the lang from the pages' catalogue, the rest from the model
beside this script. French, the site's default, is manifest.webmanifest; each
language of LINGUAS is manifest-LL.webmanifest, which the pages link to once
their language is chosen, and which starts the installed app in that language.

usage: manifeste.py LINGUAS POT OUTPUT_FOLDER
"""
import json
import os
import sys

import page  # beside this script: the pages' words, by language


def nom(code):
    return "manifest.webmanifest" if code == "fr" else f"manifest-{code}.webmanifest"


def main():
    linguas, pot, sortie = sys.argv[1:4]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.json.in"), encoding="utf-8") as f:
        modele = json.load(f)
    for code, textes in page.textes(linguas, pot).items():
        manifeste = dict(name=textes["titre_index"], description=textes["description_application"],
                         lang=code, start_url=f"index.html?lang={code}", **modele)
        with open(os.path.join(sortie, nom(code)), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(manifeste, ensure_ascii=False, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the hosted site's service worker: sw.js beside this script, with the
files it caches (their names) and a cache name made of their bytes, so the same
files give the same worker and any change a new one.

usage: site.py OUTPUT FILE...
"""
import hashlib
import json
import os
import sys


def main():
    sortie, *fichiers = sys.argv[1:]
    empreinte = hashlib.sha256()
    for chemin in fichiers:
        with open(chemin, "rb") as f:
            empreinte.update(hashlib.sha256(f.read()).digest())
    noms = ", ".join(json.dumps(os.path.basename(c)) for c in fichiers)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js"), encoding="utf-8") as f:
        script = f.read()
    script = script.replace("@EMPREINTE@", empreinte.hexdigest()[:16]).replace("@FICHIERS@", noms)
    with open(sortie, "w", encoding="utf-8", newline="\n") as f:
        f.write(script)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Zips files under one folder, the same bytes for the same files: every entry
dated SOURCE_DATE_EPOCH (or 1980-01-01 without it), in the order given.

usage: zip.py ZIP FOLDER FILE...
"""
import os
import sys
import time
import zipfile


def main():
    archive, dossier, *fichiers = sys.argv[1:]
    epoque = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    date = time.gmtime(epoque)[:6]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for chemin in fichiers:
            entree = zipfile.ZipInfo(f"{dossier}/{os.path.basename(chemin)}", date)
            entree.external_attr = 0o644 << 16
            entree.compress_type = zipfile.ZIP_DEFLATED
            with open(chemin, "rb") as f:
                z.writestr(entree, f.read(), compresslevel=9)


if __name__ == "__main__":
    sys.exit(main())

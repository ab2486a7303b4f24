#!/usr/bin/env python3
"""Writes the Windows release's texts in every language from its catalogue
(paquet/windows/po): French, the msgid, then each language of LINGUAS, in the
list's order (a language lacking its PO file there is a fault).

usage: textes.py LINGUAS PO_FOLDER VERSION OUT_FOLDER GAME...

- langues.nsh: the installer's languages (French first: NSIS takes the first one
  for an interface that speaks none of them), their strings, the installer's
  version information in each, and SUPPRIMER_RACCOURCIS, which deletes the
  Start-menu shortcuts of every language (the interface may have changed since
  the install);
- GAME.rc.inc, for each GAME: the blocks of the game's version resource, a
  StringFileInfo a language and their list;
- lisezmoi.cmake: the languages and their read-me's file name.

A faulty entry is refused with its file and name, and nothing is written.
"""
import os
import re
import sys

from outils import catalogue, linguas  # the PO reader and the checks of the games' catalogues


def chaines(jeux):
    """The installer's strings, by their NSIS name: the entry of each, and the
    variable its placeholder is. Each game has its shortcut, LIEN_GAME, and its
    shortcut's description, DESCRIPTION_GAME (GAME in capitals)."""
    return {"PRODUIT": ("produit", None), "EDITEUR": ("editeur", None), "JEU_OUVERT": ("jeu_ouvert", "$0"),
            "ANCIENNE": ("ancienne", "$3"), **{f"LIEN_{j.upper()}": (f"lien_{j}", None) for j in jeux},
            "LIEN_LISEZMOI": ("lien_lisezmoi", None), "LIEN_DESINSTALLER": ("lien_desinstaller", None),
            **{f"DESCRIPTION_{j.upper()}": (f"description_{j}", None) for j in jeux}, "TEXTE": ("lisezmoi", None)}


def liens(jeux):
    """The Start menu's shortcuts, by their entries: each game's, the read-me's, the uninstaller's."""
    return [f"lien_{j}" for j in jeux] + ["lien_lisezmoi", "lien_desinstaller"]


# What a text must look like, beyond the catalogues' own checks; a shortcut's name
# (lien_...) is a file name.
FORMES = {"langue_nsis": (r"[A-Za-z]+", "an NSIS language name"),
          "langid": (r"0x[0-9A-Fa-f]{4}", "a LANGID such as 0x0407"),
          "lisezmoi": (r"[^\\/:*?\"<>|]+\.txt", "a file name ending in .txt")}
FORME_LIEN = (r"[^\\/:*?\"<>|]+", "a file name")


def textes_de(liste, modele, po, traduction):
    """The texts of a language by name, and its faults."""
    textes, fautes = {}, []
    par_nom = {e.get("msgctxt"): e for e in liste if "msgctxt" in e}
    for e in modele:
        nom = e["msgctxt"]
        if not traduction:
            textes[nom] = e["msgid"]
            continue
        t = par_nom.get(nom)
        if t is None:
            fautes.append(f"{po}: {nom}: not in the catalogue: run msgmerge --update")
            continue
        erreurs = list(catalogue.fautes(e, t, 1))
        fautes += [f"{po}: {nom}: {faute}" for faute in erreurs]
        if not erreurs:
            textes[nom] = t["msgstr"][0]
    formes = {**{n: FORME_LIEN for n in textes if n.startswith("lien_")}, **FORMES}
    for nom, (motif, quoi) in formes.items():
        if nom in textes and not re.fullmatch(motif, textes[nom]):
            fautes.append(f"{po}: {nom}: not {quoi}: {textes[nom]!r}")
    return textes, fautes


def nsis(texte, variable=None):
    """A string as NSIS reads it between double quotes, its placeholder a variable."""
    texte = texte.replace("$", "$$").replace('"', '$\\"').replace("\n", "$\\n")
    return texte.replace("{0}", variable) if variable else texte


def rc(texte):
    return '"' + texte.replace("\\", "\\\\").replace('"', '""') + '"'


def langues_nsh(langues, version, jeux):
    lignes = ["; Written by paquet/windows/textes.py from paquet/windows/po: edit the PO files."]
    lignes += [f'!insertmacro MUI_LANGUAGE "{t["langue_nsis"]}"' for _, t in langues]
    for code, t in langues:
        nom = "${LANG_" + t["langue_nsis"].upper() + "}"
        lignes += [f'LangString {cle} {nom} "{nsis(t[entree], variable)}"'
                   for cle, (entree, variable) in chaines(jeux).items()]
        valeurs = {"ProductName": t["produit"], "ProductVersion": version, "FileVersion": version,
                   "FileDescription": t["description_installeur"], "CompanyName": t["editeur"],
                   "LegalCopyright": t["droits"]}
        lignes += [f'VIAddVersionKey /LANG={nom} "{cle}" "{nsis(v)}"' for cle, v in valeurs.items()]
    lignes += ["!macro SUPPRIMER_RACCOURCIS"]
    noms = dict.fromkeys(t[lien] for _, t in langues for lien in liens(jeux))
    lignes += [f'    Delete "${{MENU}}\\{nsis(n)}.lnk"' for n in noms]
    return lignes + ["!macroend"]


def ressource(jeu, langues, version):
    lignes = ["// Written by paquet/windows/textes.py from paquet/windows/po: edit the PO files.",
              'BLOCK "StringFileInfo"', "BEGIN"]
    for _, t in langues:
        lignes += [f'    BLOCK "{int(t["langid"], 16):04X}04B0"', "    BEGIN"]
        valeurs = {"CompanyName": t["editeur"], "FileDescription": t[f"description_{jeu}_exe"],
                   "FileVersion": version, "InternalName": jeu, "LegalCopyright": t["droits"],
                   "OriginalFilename": f"{jeu}.exe", "ProductName": t["produit"], "ProductVersion": version}
        lignes += [f'        VALUE "{cle}", {rc(v)}' for cle, v in valeurs.items()]
        lignes += ["    END"]
    traductions = ", ".join(f"0x{int(t['langid'], 16):04X}, 1200" for _, t in langues)
    return lignes + ["END", 'BLOCK "VarFileInfo"', "BEGIN", f'    VALUE "Translation", {traductions}', "END"]


def main():
    liste, dossier, version, sortie, *jeux = sys.argv[1:]
    pot = os.path.join(dossier, "windows.pot")
    try:
        modele = [e for e in catalogue.lire(pot) if "msgctxt" in e]
        codes = linguas.lire(liste)
    except (OSError, ValueError) as erreur:
        print(f"textes.py: {erreur}", file=sys.stderr)
        return 1
    # Each game's texts: its shortcut, the shortcut's description, its resource's.
    noms = {e["msgctxt"] for e in modele}
    fautes = [f"{pot}: no {nom}, a text of the game {jeu}" for jeu in jeux
              for nom in (f"lien_{jeu}", f"description_{jeu}", f"description_{jeu}_exe") if nom not in noms]
    langues = []
    for code in [None] + codes:
        po = os.path.join(dossier, f"{code}.po") if code else pot
        try:
            liste = catalogue.lire(po)
        except (OSError, ValueError) as erreur:
            fautes.append(f"{po}: {erreur}")
            continue
        textes, erreurs = textes_de(liste, modele, po, code is not None)
        fautes += erreurs
        langues.append((code or "fr", textes))
    if fautes:
        print("\n".join(fautes), file=sys.stderr)
        return 1
    fichiers = {"langues.nsh": "\ufeff" + "\n".join(langues_nsh(langues, version, jeux)) + "\n"}
    for jeu in jeux:
        fichiers[f"{jeu}.rc.inc"] = "\n".join(ressource(jeu, langues, version)) + "\n"
    fichiers["lisezmoi.cmake"] = "".join(
        [f"set(NIM_LANGUES_WINDOWS {' '.join(c for c, _ in langues)})\n"] +
        [f"set(NIM_LISEZMOI_{c} [[{t['lisezmoi']}]])\n" for c, t in langues])
    os.makedirs(sortie, exist_ok=True)
    for nom, texte in fichiers.items():
        chemin = os.path.join(sortie, nom)
        # Rewritten only when changed, so that nothing is built again for nothing.
        if not os.path.exists(chemin) or open(chemin, encoding="utf-8").read() != texte:
            with open(chemin, "w", encoding="utf-8", newline="\n") as f:
                f.write(texte)
    return 0


if __name__ == "__main__":
    sys.exit(main())

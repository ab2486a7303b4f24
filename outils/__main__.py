"""The module's commands, for CMake, the shell scripts and the browser tests.

usage: python3 -m outils langues [LINGUAS]
           the codes of the list, one a line, in its order (French aside)
       python3 -m outils textes OUTPUT [LINGUAS [GAME...]]
           writes OUTPUT, a JSON object: "langues", the codes of the pages'
           languages (French, then the list's, as the programs number them),
           "jeux", the GAMEs, and "textes", every text of the catalogues that the pages carry (console,
           each GAME's, page) by catalogue, language and name (msgctxt), each a
           list of its forms, singular first

LINGUAS is the tree's own by default, the GAMEs its list's (cmake/jeux.cmake). A
faulty list, or a catalogue that cannot be read, ends with status 1 and the fault
(a line of the list by its number).
"""
import json
import os
import sys

from outils import LINGUAS, catalogue, jeux, linguas


def textes(liste, des_jeux):
    # The catalogues whose texts the pages carry: the games' and the pages' own words.
    des_pages = ("console", *des_jeux, "page")
    codes = [code for _, code in catalogue.table_des_langues(liste)]
    return {"langues": codes, "jeux": list(des_jeux),
            "textes": {nom: {code: catalogue.textes(nom, None if code == linguas.FRANCAIS else code)
                             for code in codes} for nom in des_pages}}


def main(arguments):
    if arguments[:1] == ["langues"] and len(arguments) <= 2:
        print("\n".join(linguas.lire(arguments[1] if len(arguments) > 1 else LINGUAS)))
        return 0
    if arguments[:1] == ["textes"] and len(arguments) >= 2:
        donnees = textes(arguments[2] if len(arguments) > 2 else LINGUAS, arguments[3:] or jeux.lire())
        os.makedirs(os.path.dirname(os.path.abspath(arguments[1])), exist_ok=True)
        with open(arguments[1], "w", encoding="utf-8", newline="\n") as f:
            json.dump(donnees, f, ensure_ascii=False, indent=1, sort_keys=True)
            f.write("\n")
        return 0
    print(__doc__.strip(), file=sys.stdout if arguments in (["-h"], ["--help"]) else sys.stderr)
    return 0 if arguments in (["-h"], ["--help"]) else 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except linguas.Invalide as erreur:  # already named by its file and line
        print(erreur, file=sys.stderr)
        sys.exit(1)
    except (OSError, ValueError) as erreur:
        print(f"python3 -m outils: {erreur}", file=sys.stderr)
        sys.exit(1)

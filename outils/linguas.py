"""The list of languages, LINGUAS: the one reader of it, for the build (CMake gets
its codes from `python3 -m outils langues`), the scripts and the tests.

The rule: on each line, what follows a # is a comment; the blanks around what is
left are dropped, and a line left empty is skipped; what remains is one language
code, two or three lowercase letters as gettext's, with a territory (pt_BR) or a
modifier (sr@latin) if need be. Any other line is refused, with the file and its
line number: a word that is no code, two codes on a line, a language listed
twice, or French, the games' own language, which the list never names.
"""
import re

CODE = re.compile(r"[a-z]{2,3}(_[A-Z]{2})?(@[a-z]+)?")
FRANCAIS = "fr"  # the source language: the templates' msgid, never a line of the list


class Invalide(ValueError):
    """A line of the list that is no language code, named by its file and number."""


def code_valide(code):
    """Whether `code` may be a line of the list: a language code, French aside."""
    return CODE.fullmatch(code) is not None and code != FRANCAIS


def codes(texte, chemin="LINGUAS"):
    """The codes of a list's text, in its order; Invalide at the first faulty line."""
    vus = {}
    for numero, ligne in enumerate(texte.splitlines(), 1):
        mots = ligne.split("#", 1)[0].split()
        if not mots:
            continue
        code = mots[0]
        if len(mots) > 1:
            faute = f"one code a line, not {len(mots)}: {' '.join(mots)!r}"
        elif code == FRANCAIS:
            faute = "fr is the games' own language, not one to list"
        elif CODE.fullmatch(code) is None:
            faute = (f"not a language code: {code!r} (two or three lowercase letters, as gettext's,"
                     " a territory after _ such as pt_BR)")
        elif code in vus:
            faute = f"{code} listed twice (line {vus[code]} already)"
        else:
            vus[code] = numero
            continue
        raise Invalide(f"{chemin}:{numero}: {faute}")
    return list(vus)


def lire(chemin):
    """The codes of the list in the file `chemin`, in its order."""
    with open(chemin, encoding="utf-8") as f:
        return codes(f.read(), chemin)

"""The end-to-end drivers' helpers: the scripted games' folder, the games' texts
read from their catalogues, the whole locale a harness runs its programs in, the
transcripts as a pipe shows them, and a driver's names of cases and its verdict.
Which scripted games play outside the process is liste_fixtures.py's to say.
"""
import functools
import os
import re

from outils import catalogue as compilateur
from outils import linguas

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")

MARQUE_UTF8 = b"\xef\xbb\xbf"  # the byte order mark that Windows editors put at a file's head

RACINE = os.path.dirname(os.path.dirname(FIXTURES))


@functools.cache
def textes(langue=None, catalogue="console", octets=True):
    """Every text of a catalogue (outils.MODELES: console, the one the games share,
    by default; or a game's, by its name), by its name (its msgctxt), as the
    programs write it: a list of its forms, singular first, in UTF-8 (str with
    `octets` False); French (msgid and msgid_plural), or the translation in
    `langue` (its msgstr). Read by the tools' module, which compiles them."""
    lus = compilateur.textes(catalogue, langue, RACINE)
    return {nom: [f.encode() for f in formes] if octets else formes for nom, formes in lus.items()}


def texte(nom, langue=None, catalogue="console", forme=0):
    """The text named `nom` of a catalogue: French, or its translation in `langue`;
    `forme` 1 for its plural. A test reads the games' texts here, never pastes
    one, so that a translator who fixes a wording breaks no test."""
    formes = textes(langue, catalogue).get(nom)
    if formes is None:
        raise KeyError(f"no text named {nom} in the {catalogue} catalogue ({langue or 'fr'})")
    return formes[forme]


def derniere_ligne(texte):
    """What a text shows after its last line break: a question's prompt line, as a
    terminal shows it (where each line break becomes CR LF)."""
    return texte[texte.rfind(b"\n") + 1:]


def composer(texte, *valeurs):
    """A sentence of the catalogue with its placeholders {0}, {1}... filled in, as
    the games fill them."""
    for i, v in enumerate(valeurs):
        texte = texte.replace(b"{%d}" % i, str(v).encode())
    return texte


FIN_SAISIE = texte("fin_saisie")  # as a pipe shows it


def langues(racine=RACINE):
    """The codes of the list of languages (LINGUAS), French aside."""
    return linguas.lire(os.path.join(racine, "LINGUAS"))


# The variables that choose a locale: LC_ALL over every category, each category of
# the C library's own variable, LANG under them, and gettext's list LANGUAGE.
VARIABLES_DE_LOCALE = ("LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                       "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE",
                       "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG", "LANGUAGE")


def de_la_locale(nom):
    """Whether an environment variable takes part in the locale: those above, and
    any other LC_ one, which a program could read as well."""
    return nom.startswith("LC_") or nom in VARIABLES_DE_LOCALE


def environnement_en_locale(variables=None, base=None):
    """The environment to run a program of a test in: the locale its case needs,
    and no other.

    From `base` (this process's environment by default) every locale variable is
    removed, LC_ALL, each LC_ category (LC_CTYPE, LC_MESSAGES... any LC_ name), LANG
    and LANGUAGE; then `variables` (a mapping) is set over it: a value None unsets
    its variable, which may be any (TERM too), and a name that is not a locale
    variable (WINEDEBUG...) is set as well. So neither the developer's locale nor a
    machine without LANG, where Python itself puts LC_CTYPE=C.UTF-8 in its own
    environment (PEP 538), flips a test. LOCALE_C, en_langue, en_jeu_d_un_octet,
    locale(cas) and locale_entiere give the `variables` of a case."""
    env = {k: v for k, v in (os.environ if base is None else base).items() if not de_la_locale(k)}
    for nom, valeur in (variables or {}).items():
        if valeur is None:
            env.pop(nom, None)
        else:
            env[nom] = valeur
    return env


def fixer_la_locale(variables):
    """This process's own environment as environnement_en_locale makes it, for a
    harness whose programs start through a shell or a library it calls, which pass
    it on."""
    env = environnement_en_locale(variables)
    os.environ.clear()
    os.environ.update(env)


def locale_entiere(**variables):
    """Every locale variable of a case: those given, every other None (unset), for
    environnement_en_locale, or over an environment as a pseudo-terminal's session
    takes its variables (None unsets there too)."""
    autres = set(variables) - set(VARIABLES_DE_LOCALE)
    if autres:
        raise ValueError(f"not locale variables: {sorted(autres)}")
    return {nom: variables.get(nom) for nom in VARIABLES_DE_LOCALE}


def en_langue(code):
    """The locale variables of a language, through LANG in UTF-8, every other unset."""
    return locale_entiere(LANG=f"{code}.UTF-8")


# The C locale, whatever the developer's: the games' French, the tools' own words.
LOCALE_C = locale_entiere(LC_ALL="C")


ANGLAIS = en_langue("en_US")

# The single-byte character set that a terminal of each language of the list may
# use: the Latin-1 of Western Europe, Russian's KOI8-R.
JEU_D_UN_OCTET = {"en": "ISO-8859-1", "de": "ISO-8859-1", "ru": "KOI8-R"}
# What such a set may lack of the translations' signs, as the program spells it.
ORTHOGRAPHES = {"\u2013": "-", "\u2014": "-", "\u201e": '"', "\u201c": '"', "\u201d": '"',
                "\u2019": "'", "\u00ab": "<<", "\u00bb": ">>", "\u00c4": "Ae", "\u00d6": "Oe",
                "\u00dc": "Ue", "\u00e4": "ae", "\u00f6": "oe", "\u00fc": "ue", "\u00df": "ss"}


def en_un_octet(octets, jeu):
    """UTF-8 text as the program writes it in the single-byte set `jeu`: each
    character in that set, or spelled in ASCII where the set lacks it."""
    def caractere(c):
        try:
            return c.encode(jeu)
        except UnicodeEncodeError:
            return ORTHOGRAPHES[c].encode("ascii")
    return b"".join(caractere(c) for c in octets.decode("utf-8"))


def en_jeu_d_un_octet(code):
    """The locale variables of a language in its single-byte set, through LANG (the
    locale need not be installed: the program reads the set from its name)."""
    return locale_entiere(LANG=f"{code}_XX.{JEU_D_UN_OCTET[code]}")


def langue_du_cas(cas):
    """The language of a fixture NAME_LL whose LL is in the list; None for French."""
    suffixe = cas.rsplit("_", 1)[-1] if "_" in cas else None
    return suffixe if suffixe in langues() else None


def locale(cas):
    """The locale variables a fixture's transcript is in: its language's for a NAME_LL,
    the C locale's French for every other."""
    code = langue_du_cas(cas)
    return en_langue(code) if code else LOCALE_C


def sans_marques(transcript):
    """A transcript as a pipe shows it: through a pipe "pause" and "CLS" write nothing."""
    return transcript.replace(b"<pause>", b"").replace(b"<CLS>", b"")


def par_tube(chemin):
    """The transcript file at `chemin`, as a pipe shows it."""
    with open(chemin, "rb") as f:
        return sans_marques(f.read())


def ecart(recu, attendu, contexte=60):
    """Where two transcripts part, and a few bytes of each around it, for a report."""
    p = next((i for i, (a, b) in enumerate(zip(recu, attendu)) if a != b),
             min(len(recu), len(attendu)))
    return (f"differs at byte {p}\n  got:      {recu[max(0, p - contexte):p + contexte]!r}"
            f"\n  expected: {attendu[max(0, p - contexte):p + contexte]!r}")



def nom_de_cas(nom):
    """A case's title as its test's name: lowercase words joined by hyphens."""
    return re.sub(r"[^a-z0-9]+", "-", nom.lower()).strip("-")


class Verifications:
    """A driver's checks, each shown as it is made (ok, or FAILED with what was
    found) and counted for its last line: verifier = Verifications(), then
    verifier(NAME, CONDITION, DETAIL) at each check and verifier.fin() at the end."""

    def __init__(self):
        self.resultats = []

    def __call__(self, nom, condition, detail=""):
        self.resultats.append(bool(condition))
        print(f"{'ok' if condition else 'FAILED'}: {nom}{'' if condition or not detail else ': ' + detail}")

    def fin(self):
        """The last line, and the exit status: 1 for a failure or for no check made."""
        echecs = self.resultats.count(False)
        print(f"{len(self.resultats) - echecs} passed, {echecs} failed")
        return 1 if echecs or not self.resultats else 0


def bilan(echecs, verifications=1):
    """A driver's last words: each failure, then how many of its `verifications`
    passed and failed (a driver of one verification fails once however many
    faults it names); its exit status, 1 for a failure or for nothing verified."""
    for echec in echecs:
        print(f"FAILED: {echec}")
    rates = min(len(echecs), verifications)
    print(f"{verifications - rates} passed, {rates} failed")
    return 1 if echecs or verifications == 0 else 0

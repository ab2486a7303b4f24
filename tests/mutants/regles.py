"""The faults that tests/mutants/run plants: a table of rules, each rewriting one line
of C++ into its mutants. Textual: a line is read with its comments and literals
masked, so that nothing inside them is ever matched or changed; it does not parse
C++, and a mutant that does not compile is reported as such, never as killed.

The rules (their names are those of --regles):
  comparaison  a comparison changed at its boundary: < and <=, > and >=, == and !=
  borne        the comparison's right operand moved by one, the way the operator
               change does not give already (x < n -> x < n - 1, x <= n -> x <= n + 1,
               both ways for == and !=); an integer literal operand is the
               constante rule's
  negation     an if's condition negated: if (c) -> if (!(c)), if (!c) -> if (c)
  appel        a call statement removed (a line that is only f(...);)
  retour       a returned value replaced by a default of its kind: true and false
               swapped, 0 -> 1, another integer -> 0, anything else -> {} (the
               expression still evaluated before, where it names something:
               static_cast<void>(x); return {};)
  constante    an integer literal moved by one, up and (above 0) down
"""
import dataclasses
import re

NEUTRE = "\x01"  # what a literal's characters become in the masked line


@dataclasses.dataclass(frozen=True)
class Mutant:
    fichier: str  # relative to the source tree, with /
    ligne: int  # 1-based
    regle: str
    avant: str  # the whole line, without its end of line
    apres: str

    @property
    def nom(self):
        return f"{self.fichier}:{self.ligne}:{self.regle}:{self.apres.strip()}"


# ---------------------------------------------------------------------------
# Masking: comments become spaces, a literal's contents NEUTRE (its quotes stay),
# so that offsets in the masked line are offsets in the line.


@dataclasses.dataclass
class _Etat:
    bloc: bool = False  # inside /* */
    brut: str | None = None  # inside a raw string: its closing ")delim\""
    suite_pp: bool = False  # the previous line was a preprocessor line ending in '\'


_DEBUT_BRUT = re.compile(r'(?<![\w])(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
_SEPARATEUR = re.compile(r"(?<![\w'])\d[\w']*$")  # the number that a ' goes on, as in 1'000


def _masquer_ligne(ligne, etat):
    """The masked line, and whether it is code (not a preprocessor line)."""
    pp = etat.suite_pp or (not etat.bloc and etat.brut is None and ligne.lstrip().startswith("#"))
    etat.suite_pp = pp and ligne.rstrip().endswith("\\")
    sortie = []
    i, n = 0, len(ligne)
    while i < n:
        if etat.bloc:
            fin = ligne.find("*/", i)
            if fin < 0:
                sortie.append(" " * (n - i))
                break
            sortie.append(" " * (fin + 2 - i))
            i = fin + 2
            etat.bloc = False
            continue
        if etat.brut is not None:
            fin = ligne.find(etat.brut, i)
            if fin < 0:
                sortie.append(NEUTRE * (n - i))
                break
            sortie.append(NEUTRE * (fin - i) + etat.brut)
            i = fin + len(etat.brut)
            etat.brut = None
            continue
        c = ligne[i]
        if ligne.startswith("//", i):
            sortie.append(" " * (n - i))
            break
        if ligne.startswith("/*", i):
            etat.bloc = True
            sortie.append("  ")
            i += 2
            continue
        brut = _DEBUT_BRUT.match(ligne, i)
        if brut:
            sortie.append(brut.group(0))
            etat.brut = ")" + brut.group(1) + '"'
            i = brut.end()
            continue
        if c == "'" and _SEPARATEUR.search(ligne, 0, i):
            sortie.append(c)  # a digit separator, 1'000
            i += 1
            continue
        if c in "\"'":
            j = i + 1
            while j < n and ligne[j] != c:
                j += 2 if ligne[j] == "\\" else 1
            j = min(j, n - 1)
            sortie.append(c + NEUTRE * (j - i - 1) + ligne[j])
            i = j + 1
            continue
        sortie.append(c)
        i += 1
    return "".join(sortie), not pp


def masquer(lignes):
    """For each line, its masked text, or None where no rule applies: preprocessor
    lines (#include and the rest, with their continuations), compile-time checks,
    and lines with nothing but comments."""
    etat = _Etat()
    resultat = []
    for ligne in lignes:
        masque, code = _masquer_ligne(ligne, etat)
        if not code or not masque.strip() or masque.lstrip().startswith("static_assert"):
            resultat.append(None)
        else:
            resultat.append(masque)
    return resultat


# ---------------------------------------------------------------------------
# Helpers over a masked line.

_OUVRANTES, _FERMANTES = "([{", ")]}"


def _fermante(masque, ouverte):
    """The index of the bracket that closes the one at `ouverte`, or -1."""
    profondeur = 0
    for i in range(ouverte, len(masque)):
        if masque[i] in _OUVRANTES:
            profondeur += 1
        elif masque[i] in _FERMANTES:
            profondeur -= 1
            if profondeur == 0:
                return i
    return -1


def _au_niveau_zero(masque, motif):
    """Whether the regex `motif` matches somewhere outside every bracket."""
    profondeur = 0
    for i, c in enumerate(masque):
        if c in _OUVRANTES:
            profondeur += 1
        elif c in _FERMANTES:
            profondeur -= 1
        elif profondeur == 0 and re.match(motif, masque[i:]):
            return True
    return False


def _equilibree(masque):
    profondeur = 0
    for c in masque:
        if c in _OUVRANTES:
            profondeur += 1
        elif c in _FERMANTES:
            profondeur -= 1
            if profondeur < 0:
                return False
    return profondeur == 0


# An operator between two operands, spaced as clang-format spaces binary operators.
_BINAIRE = r" (?:[-+*/%<>&|^=!]=?|<<|>>|&&|\|\||<=>|\?) "


def _simple(masque):
    """Whether an expression is one operand (no binary operator outside brackets)."""
    return not _au_niveau_zero(masque, _BINAIRE)


# ---------------------------------------------------------------------------
# The rules: each takes the line, its masked text and the masked code line before
# it, and gives the mutated lines.

# A comparison operator: spaced on both sides, which leaves out template brackets,
# shifts, -> and #include <...>.
_COMPARAISON = re.compile(r"(?<= )(<=|>=|==|!=|<|>)(?= )")
_FRONTIERE = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# The bound's move that the operator change already makes: x < n + 1 is x <= n.
_DEJA_FAIT = {"<": "+", "<=": "-", ">": "-", ">=": "+", "==": None, "!=": None}


def comparaison(ligne, masque, precedente=None):
    return [ligne[:m.start()] + _FRONTIERE[m.group(1)] + ligne[m.end():]
            for m in _COMPARAISON.finditer(masque)]


_FIN_OPERANDE = re.compile(r"&&|\|\||\?|;|,|(?<!:):(?!:)| (?:<=|>=|==|!=|<|>) ")
_ENTIER = re.compile(r"(?<![\w.'])(0[xX][0-9A-Fa-f]+|0[bB][01]+|\d+)"
                     r"([uU]?[lL]{0,2}|[lL]{1,2}[uU])(?![\w.'])")


def _fin_operande(masque, debut):
    """Where the operand that starts at `debut` ends: at a bracket closing beyond it,
    or at an operator of lower precedence than +, outside brackets."""
    profondeur = 0
    i = debut
    while i < len(masque):
        c = masque[i]
        if c in _OUVRANTES:
            profondeur += 1
        elif c in _FERMANTES:
            if profondeur == 0:
                return i
            profondeur -= 1
        elif profondeur == 0 and _FIN_OPERANDE.match(masque, i):
            return i
        i += 1
    return i


def borne(ligne, masque, precedente=None):
    mutants = []
    for m in _COMPARAISON.finditer(masque):
        debut = m.end() + 1
        fin = _fin_operande(masque, debut)
        operande = ligne[debut:fin].strip()
        o_masque = masque[debut:fin].strip()
        if (not operande or '"' in o_masque or operande in ("nullptr", "true", "false")
                or _ENTIER.fullmatch(o_masque) or re.search(r"[-+*/%<>&|^=!]$", o_masque)
                or not _equilibree(o_masque)):
            continue
        terme = operande if _simple(o_masque) else f"({operande})"
        fin_texte = debut + len(ligne[debut:fin].rstrip())
        for signe in "-+":
            if signe != _DEJA_FAIT[m.group(1)]:
                mutants.append(ligne[:debut] + f"{terme} {signe} 1" + ligne[fin_texte:])
    return mutants


_SI = re.compile(r"\bif\s*\(")
# A condition that declares its variable (if (const auto x = f())): no ! applies.
_DECLARATION = re.compile(r"^\s*(?:const\s+)?[\w:]+(?:<[^=]*>)?\s*[&*]?\s*\w+\s*(?:=(?!=)|\{)")


def negation(ligne, masque, precedente=None):
    mutants = []
    for m in _SI.finditer(masque):
        if masque[m.end():].lstrip().startswith("constexpr"):
            continue
        ouverte = m.end() - 1
        fermee = _fermante(masque, ouverte)
        if fermee < 0:
            continue  # the condition goes on over the next line
        debut = ouverte + 1
        point_virgule = masque.find(";", debut, fermee)  # if (init; condition)
        if point_virgule >= 0:
            debut = point_virgule + 1
        cond_m = masque[debut:fermee]
        if _DECLARATION.match(cond_m):
            continue
        espaces = len(cond_m) - len(cond_m.lstrip())
        debut += espaces
        cond = ligne[debut:fermee]
        cond_m = masque[debut:fermee]
        if cond_m.startswith("!") and not cond_m.startswith("!=") and _simple(cond_m[1:]):
            nouvelle = cond[1:]
        else:
            nouvelle = f"!({cond})"
        mutants.append(ligne[:debut] + nouvelle + ligne[fermee:])
    return mutants


_APPEL = re.compile(r"^(\s*)((?:::)?(?:[A-Za-z_]\w*(?:::|\.|->))*[A-Za-z_]\w*)\s*\((.*)\)\s*;\s*$")
_MOTS_CLES = {"return", "throw", "delete", "sizeof", "static_assert", "co_return", "co_await",
              "co_yield", "case", "goto", "new", "alignof", "decltype", "typeid", "if", "while",
              "for", "switch", "catch", "noexcept"}


def _sans_accolades(precedente):
    """Whether the line is the body of an if, a loop or an else without braces."""
    return precedente is not None and re.search(r"(\)|\belse)$", precedente)


def _suite(precedente):
    """Whether the line goes on an expression begun on the line before."""
    return bool(precedente) and not _sans_accolades(precedente) and not re.search(
        r"[;{}]$|^\s*(case .*|\w+):$", precedente)


def appel(ligne, masque, precedente=None):
    m = _APPEL.match(masque)
    if not m or m.group(2).split("::")[0].split(".")[0].split("->")[0] in _MOTS_CLES:
        return []
    if not _equilibree(m.group(3)) or _suite(precedente):
        return []
    sans_accolades = _sans_accolades(precedente)  # the statement's place kept as an empty block
    fin = masque.rindex(";") + 1
    reste = ligne[fin:].strip()  # a comment, if any
    corps = "{}" if sans_accolades else ""
    return [(m.group(1) + corps + (" " if corps and reste else "") + reste).rstrip()
            if corps or reste else ""]


_RETOUR = re.compile(r"\breturn\b")
# A name that may be a parameter or a local: not Type::value.
_NOM_LIBRE = re.compile(r"(?<![\w:])(?!(?:true|false|nullptr)\b)[A-Za-z_]\w*\b(?!::)")
_DEFAUTS = {"{}", "nullptr", "std::nullopt", "\"\"", "std::string_view{}"}


def retour(ligne, masque, precedente=None):
    mutants = []
    for m in _RETOUR.finditer(masque):
        debut = m.end()
        point_virgule = masque.find(";", debut)
        if point_virgule < 0:
            continue  # the value goes on over the next line
        valeur_m = masque[debut:point_virgule].strip()
        if not valeur_m or not _equilibree(valeur_m):
            continue
        valeur = ligne[debut:point_virgule].strip()
        if valeur in ("true", "false"):
            nouvelle = "false" if valeur == "true" else "true"
        elif (e := _ENTIER.fullmatch(valeur)):
            nouvelle = ("1" if int(e.group(1), 0) == 0 else "0") + e.group(2)
        elif valeur in _DEFAUTS:
            continue
        elif _NOM_LIBRE.search(valeur_m) and _seule_instruction(masque[:m.start()], precedente):
            # Still evaluated, so that a parameter used there alone is used all the same.
            mutants.append(f"{ligne[:m.start()]}static_cast<void>({valeur}); return {{}}"
                           + ligne[point_virgule:])
            continue
        else:
            nouvelle = "{}"
        mutants.append(ligne[:debut] + " " + nouvelle + ligne[point_virgule:])
    return mutants


def _seule_instruction(avant, precedente):
    """Whether a statement that starts after `avant` may become two: it is not
    the body of an if, a loop or an else without braces."""
    if avant.strip():
        return re.search(r"[;{}]\s*$", avant) is not None
    return not _sans_accolades(precedente) and not _suite(precedente)


def _ecrire_entier(texte, valeur):
    """`valeur` written in the base and case of the literal `texte`."""
    if texte[:2] in ("0x", "0X"):
        chiffres = f"{valeur:x}"
        if any(c.isupper() for c in texte[2:]):
            chiffres = chiffres.upper()
        return texte[:2] + chiffres.zfill(len(texte) - 2)
    if texte[:2] in ("0b", "0B"):
        return texte[:2] + f"{valeur:b}"
    return str(valeur)


def constante(ligne, masque, precedente=None):
    mutants = []
    for m in _ENTIER.finditer(masque):
        texte = m.group(1)
        if len(texte) > 1 and texte[0] == "0" and texte[1].isdigit():
            continue  # octal: rare enough to leave alone
        valeur = int(texte, 0)
        for autre in (valeur + 1, valeur - 1):
            if autre >= 0:
                mutants.append(ligne[:m.start(1)] + _ecrire_entier(texte, autre) + ligne[m.end(1):])
    return mutants


# In this order: a line that two rules rewrite alike is the first one's mutant.
REGLES = {
    "comparaison": comparaison,
    "borne": borne,
    "negation": negation,
    "appel": appel,
    "retour": retour,
    "constante": constante,
}


def mutants_du_texte(fichier, texte, regles=tuple(REGLES), lignes=None):
    """Every mutant of a source's text, in line order; `lignes`: a set of 1-based
    line numbers to keep (all if None)."""
    sources = texte.split("\n")
    masques = masquer(sources)
    resultat = []
    precedente = None
    for numero, (ligne, masque) in enumerate(zip(sources, masques), start=1):
        if masque is None:
            continue
        if lignes is None or numero in lignes:
            vus = {ligne}
            for nom in regles:
                regle = REGLES[nom]
                apres = regle(ligne, masque, precedente)
                for a in apres:
                    if a not in vus:
                        vus.add(a)
                        resultat.append(Mutant(fichier, numero, nom, ligne, a))
        precedente = masque.rstrip()
    return resultat

#!/usr/bin/env python3
"""Links a game for the page with Asyncify on the functions that can be on the stack
at one of the page's waits, and on no other: CMake's linker launcher for the games.

usage: attentes.py EM++ ARGUMENTS...   (the link command, as CMake gives it)

Asyncify, left to itself, instruments every function that makes an indirect call,
since it cannot see where that call goes: a C++ game, with its virtual terminal and
its std::function, is instrumented nearly whole. This launcher links the game once
without instrumentation and with its functions' names, reads the module's calls, and
works out which functions can reach a wait: a wait is an import that suspends the
game (an EM_ASYNC_JS function of console/web/terminal.cpp, found in the loader that
emscripten writes beside the module); a function can reach one if it calls, directly,
a wait or a function that can; or if it makes an indirect call of a type that some
function of the table, of that type, that can reach one has (a WebAssembly indirect
call reaches only functions of its own type). It then links the game for good,
naming to Asyncify's remove-list every other function that Asyncify would have
instrumented (one that makes an indirect call, or calls one that does).

A name that the list cannot say exactly (emscripten reads '.', '#' and '?' as other
characters, Asyncify reads '*' as any text, a comma outside brackets ends a name)
stays out of the list, and that function is instrumented as Asyncify would have:
a mistake in a name costs size, never a game that cannot resume. A call that this
reader cannot follow stops the link.
"""
import os
import re
import subprocess
import sys
import tempfile

# emscripten's own imports that suspend, whether or not a game calls them.
ATTENTES_EMSCRIPTEN = {"emscripten_sleep", "emscripten_wget", "emscripten_wget_data", "emscripten_scan_registers",
                       "emscripten_lazy_load_code", "emscripten_fiber_swap", "SDL_Delay", "_emval_await",
                       "_dlopen_js", "__wasi_fd_sync", "fd_sync"}
OUVRANTS, FERMANTS = "(<[{", ")>]}"


def nom_lisible(nom):
    """A name as the text format escapes it (\\28 for '('), as C++ writes it."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), nom)


def signature(texte):
    """The parameter and result types of a function or type declaration's text."""
    parametres = " ".join(re.findall(r"\(param (?:\$\S+ )?([^()]*)\)", texte)).split()
    resultats = " ".join(re.findall(r"\(result ([^()]*)\)", texte)).split()
    return ",".join(parametres) + "->" + ",".join(resultats)


def lire_module(wat):
    """The functions of a module's text: {name: (type, direct callees, types called
    indirectly)}, its imports {name: type} and its table's functions."""
    types = {m.group(1): signature(m.group(2))
             for m in re.finditer(r"^ \(type (\$\S+) \(func(.*)\)\)$", wat, re.M)}
    fonctions, importees, table = {}, {}, []
    courante = None
    for ligne in wat.split("\n"):
        if m := re.match(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)\)\)$', ligne):
            importees[m.group(1)] = signature(m.group(2))
        elif m := re.match(r"^ \(func \$(\S+)(.*)$", ligne):
            courante = m.group(1)
            fonctions[courante] = (signature(m.group(2).split("(local")[0]), [], set())
        elif m := re.match(r"^ \(elem \(i32\.const \d+\)((?: \$[^\s)]+)*)\)$", ligne):
            table += [n.removeprefix("$") for n in m.group(1).split()]
        elif ligne.startswith(" (elem"):
            raise ValueError(f"a table this reader cannot follow: {ligne[:80]}")
        elif ligne.startswith(" ("):
            courante = None
        elif courante is not None and re.search(r"\((?:ref\.func|table\.(?:set|grow|init|copy))\b", ligne):
            raise ValueError(f"a table changed at run time, which this reader cannot follow: {ligne.strip()}")
        elif courante is not None and "call" in ligne:
            appels = re.findall(r"\(call \$([^\s)]+)", ligne)
            indirects = re.findall(r"\(call_indirect (?:\$\S+ )?\(type (\$[^\s)]+)\)", ligne)
            if len(appels) + len(indirects) != len(re.findall(r"\((?:return_)?call", ligne)):
                raise ValueError(f"a call this reader cannot follow: {ligne.strip()}")
            fonctions[courante][1].extend(appels)
            if any(t not in types for t in indirects):
                raise ValueError(f"an indirect call of a type the module does not declare: {ligne.strip()}")
            fonctions[courante][2].update(types[t] for t in indirects)
    for nom, (_, appels, _) in fonctions.items():
        for appele in appels:
            if appele not in fonctions and appele not in importees:
                raise ValueError(f"{nom_lisible(nom)} calls {nom_lisible(appele)}, which the module does not have")
    if any(n not in fonctions and n not in importees for n in table):
        raise ValueError("the table holds a function that the module does not have")
    return fonctions, importees, table


def peuvent_attendre(fonctions, importees, table, attentes, par_le_type=True):
    """The functions that can reach a wait (attentes: the imports that suspend); with
    par_le_type false, as Asyncify sees them: any indirect call may reach one."""
    par_type = {}
    for nom in table:
        par_type.setdefault(fonctions[nom][0] if nom in fonctions else importees[nom], set()).add(nom)
    peuvent = {n for n in importees if n in attentes or n.startswith("invoke_")}
    change = True
    while change:
        change = False
        for nom, (_, appels, indirects) in fonctions.items():
            if nom not in peuvent and (any(a in peuvent for a in appels) or
                                       any(not par_le_type or par_type.get(t, set()) & peuvent for t in indirects)):
                peuvent.add(nom)
                change = True
    return peuvent


def dicible(nom, attendent):
    """Whether the remove-list can name `nom` and no function of `attendent`."""
    if re.search(r"[.#?]", nom):
        return False
    profondeur = 0
    for c in nom:
        profondeur += (c in OUVRANTS) - (c in FERMANTS)
        if profondeur < 0 or (c == "," and profondeur == 0):
            return False
    if profondeur != 0:
        return False
    if "*" in nom:
        motif = re.compile("".join(".*" if c == "*" else re.escape(c) for c in nom) + r"\Z")
        return not any(motif.match(a) for a in attendent)
    return True


def main():
    commande = sys.argv[1:]
    if "-sASYNCIFY" not in commande:
        return subprocess.call(commande)
    sortie = commande[commande.index("-o") + 1]
    with tempfile.TemporaryDirectory() as travail:
        essai = os.path.join(travail, "analyse.js")
        analyse = [a for a in commande if a != "-sSINGLE_FILE"]
        analyse[analyse.index("-o") + 1] = essai
        analyse += ['-sASYNCIFY_REMOVE=["*"]', "--profiling-funcs"]
        fait = subprocess.run(analyse, capture_output=True, text=True)
        if fait.returncode != 0:
            sys.stderr.write(fait.stdout + fait.stderr)
            return fait.returncode
        with open(essai, encoding="utf-8") as f:
            attentes = set(re.findall(r"function __asyncjs__(\w+)\(", f.read())) | ATTENTES_EMSCRIPTEN
        racine = subprocess.run([os.path.join(os.path.dirname(commande[0]), "em-config"), "BINARYEN_ROOT"],
                                capture_output=True, text=True, check=True).stdout.strip()
        wat = subprocess.run([os.path.join(racine, "bin", "wasm-dis"), os.path.join(travail, "analyse.wasm")],
                             capture_output=True, text=True, check=True).stdout
    try:
        fonctions, importees, table = lire_module(wat)
    except ValueError as e:
        sys.exit(f"attentes.py: {sortie}: {e}")
    peuvent = peuvent_attendre(fonctions, importees, table, attentes)
    if not peuvent & attentes:
        sys.exit(f"attentes.py: {sortie}: the module calls none of the waits {sorted(attentes)}")
    attendent = [nom_lisible(n) for n in peuvent if n in fonctions]
    # Those that Asyncify would instrument, less those that can wait.
    retirees = sorted(nom_lisible(n) for n in peuvent_attendre(fonctions, importees, table, attentes, False)
                      if n in fonctions and n not in peuvent)
    liste = os.path.splitext(sortie)[0] + ".sans-attente.txt"
    with open(liste, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(n + "\n" for n in retirees if dicible(n, attendent)))
    return subprocess.call(commande + [f"-sASYNCIFY_REMOVE=@{liste}"])


if __name__ == "__main__":
    sys.exit(main())

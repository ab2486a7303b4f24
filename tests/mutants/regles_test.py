#!/usr/bin/env python3
"""The mutation rules' rewriting, on a table of lines (each rule's before and after;
comments, literals and preprocessor lines left alone), then over the games' own
sources: whatever a rule rewrites there keeps the line's comment, its literals
where the rule keeps the expression, and its brackets balanced.

usage: regles_test.py
"""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import unittest

import regles  # beside this script, on Python's path as its folder

ICI = os.path.dirname(os.path.abspath(__file__))

# (rule, the lines, the mutants of the last line: each as the line after)
CAS = [
    ("comparaison", ["    if (a < b) {"], ["    if (a <= b) {"]),
    ("comparaison", ["x = a <= b;"], ["x = a < b;"]),
    ("comparaison", ["x = a > b;"], ["x = a >= b;"]),
    ("comparaison", ["x = a >= b;"], ["x = a > b;"]),
    ("comparaison", ["return v == nullptr || *v != '\\0';"],
     ["return v != nullptr || *v != '\\0';", "return v == nullptr || *v == '\\0';"]),
    ("comparaison", ["auto c = static_cast<char>(n) + std::numeric_limits<int>::max();"], []),
    ("comparaison", ["x = (n << 2) >> k;"], []),
    ("comparaison", ["if (p->x > 0) {"], ["if (p->x >= 0) {"]),
    ("comparaison", ['ecrire("a < b", c == \'<\');'], ['ecrire("a < b", c != \'<\');']),
    ("comparaison", ["x = 1;  // when a < b"], []),
    ("comparaison", ["#include <vector>"], []),
    ("comparaison", ["#if A > 1 && \\", "    B < 2"], []),
    ("comparaison", ["/* a < b", "   c > d */ x = y < z;"], ["   c > d */ x = y <= z;"]),
    ("comparaison", ['auto s = R"(a < b', 'c > d)" ; t = u == v;'], ['c > d)" ; t = u != v;']),
    ("comparaison", ["static_assert(a == 1);"], []),
    ("borne", ["for (i = 0; i < n; ++i) {"], ["for (i = 0; i < n - 1; ++i) {"]),
    ("borne", ["if (i <= n) {"], ["if (i <= n + 1) {"]),
    ("borne", ["if (i > n) {"], ["if (i > n + 1) {"]),
    ("borne", ["if (i >= n) {"], ["if (i >= n - 1) {"]),
    ("borne", ["if (i == f(a, b)) {"], ["if (i == f(a, b) - 1) {", "if (i == f(a, b) + 1) {"]),
    ("borne", ["ok = x < a.size() && y;"], ["ok = x < a.size() - 1 && y;"]),
    ("borne", ["if (x < a - b) {"], ["if (x < (a - b) - 1) {"]),
    ("borne", ["z = c >= 'A' ? u : v;"], ["z = c >= 'A' - 1 ? u : v;"]),
    ("borne", ["if (x < 10 || l == \"C\" || p != nullptr) {"], []),
    ("borne", ["if (a &&", "    type != type_nombre) {"],
     ["    type != type_nombre - 1) {", "    type != type_nombre + 1) {"]),
    ("negation", ["    if (a) {"], ["    if (!(a)) {"]),
    ("negation", ["} else if (!f(x)) {"], ["} else if (f(x)) {"]),
    ("negation", ["if (!a && b) {"], ["if (!(!a && b)) {"]),
    ("negation", ["if (a != b) {"], ["if (!(a != b)) {"]),
    ("negation", ["if (const auto l = f(x)) {"], []),
    ("negation", ["if (auto n = f(); n > 0) {"], ["if (auto n = f(); !(n > 0)) {"]),
    ("negation", ["if (a &&"], []),
    ("negation", ["if constexpr (x) {"], []),
    ("negation", ["x = 1;  // if (a) {", 'ecrire("if (a) {");'], []),
    ("appel", ["    f(a, g(b));"], [""]),
    ("appel", ["    console::pause();  // why"], ["    // why"]),
    ("appel", ["    ::sigprocmask(SIG_BLOCK, &m, nullptr);"], [""]),
    ("appel", ["    d.x->f();"], [""]),
    ("appel", ["    if (a)", "        f();"], ["        {}"]),
    ("appel", ["    return f();"], []),
    ("appel", ["    x = f();"], []),
    ("appel", ["    std::string s(3, 'x');"], []),
    ("appel", ["    throw E(x);"], []),
    ("appel", ["    f(a,"], []),
    ("appel", ["    const int x =", "        f(y);"], []),
    ("appel", ['    // f(a);'], []),
    ("retour", ["    return true;"], ["    return false;"]),
    ("retour", ["    return false;"], ["    return true;"]),
    ("retour", ["    return 0;"], ["    return 1;"]),
    ("retour", ["    return 2u;"], ["    return 0u;"]),
    ("retour", ["    return -1;"], ["    return {};"]),
    ("retour", ["    return Langue::francais;"], ["    return {};"]),
    ("retour", ["    return x + 1;  // a note"],
     ["    static_cast<void>(x + 1); return {};  // a note"]),
    ("retour", ["bool f() const { return a_; }"],
     ["bool f() const { static_cast<void>(a_); return {}; }"]),
    ("retour", ["    if (a) return f(x);"], ["    if (a) return {};"]),
    ("retour", ["    if (a)", "        return f(x);"], ["        return {};"]),
    ("retour", ["    return {};", "    return;", "    return std::nullopt;"], []),
    ("retour", ["    return f(a,"], []),
    ("retour", ['    ecrire("return 1;");'], []),
    ("constante", ["x = 10;"], ["x = 11;", "x = 9;"]),
    ("constante", ["x = 0;"], ["x = 1;"]),
    ("constante", ["m = 0xc0;"], ["m = 0xc1;", "m = 0xbf;"]),
    ("constante", ["n = 3u;"], ["n = 4u;", "n = 2u;"]),
    ("constante", ["std::int32_t x = t[2];"], ["std::int32_t x = t[3];", "std::int32_t x = t[1];"]),
    ("constante", ["f = 1.5 + 2e3;"], []),
    ("constante", ["g = 1'000;"], []),
    ("constante", ["ecrire(\"12\", '1');  // 3 times"], []),
    ("constante", ["#define N 3"], []),
]


def mutants_de(regle, lignes):
    dernier = len(lignes)
    return [m.apres for m in regles.mutants_du_texte("essai.cpp", "\n".join(lignes), [regle])
            if m.ligne == dernier]


def hors_code(ligne):
    """The line's literals and its comment, as (literals, comment)."""
    masque = regles.masquer([ligne])[0] or ""
    masque = masque.ljust(len(ligne))
    litteraux, courant = [], ""
    for c, m in zip(ligne, masque):
        if m == regles.NEUTRE:
            courant += c
        elif courant:
            litteraux.append(courant)
            courant = ""
    fin_code = len(masque.rstrip())
    return litteraux, ligne[fin_code:].strip()


def charger_run():
    chargeur = importlib.machinery.SourceFileLoader("run", os.path.join(ICI, "run"))
    run = importlib.util.module_from_spec(importlib.util.spec_from_loader("run", chargeur))
    chargeur.exec_module(run)
    return run


# ctest's lines as it writes them, and what the runner reads in each.
SORTIE_CTEST = """Test project /tmp/copie/build/test
    Start 15: Valtest.ClasseLesCaracteres
1/4 Test #15: Valtest.ClasseLesCaracteres ......   Passed    0.01 sec
2/4 Test #165: terminal/une-touche-une-pause-multiheap ....***Timeout 120.03 sec
3/4 Test #7: Sortie.Tampon .........................Subprocess aborted***Exception:   0.20 sec
4/4 Test #170: terminal/sans-pid-1 .................***Skipped   0.02 sec
  4/4 Test  #3: tube/multiheap/complet ...........***Failed    1.07 sec
Errors while running CTest
"""


class Regles(unittest.TestCase):
    def test_table(self):
        for regle, lignes, attendus in CAS:
            with self.subTest(regle=regle, ligne=lignes[-1]):
                self.assertEqual(mutants_de(regle, lignes), attendus)

    def test_un_mutant_par_ligne_changee(self):
        # return 0 -> return 1 is the retour rule's; the constante rule gives it no twin.
        mutants = regles.mutants_du_texte("essai.cpp", "    return 0;\n    return 7;")
        self.assertEqual([(m.ligne, m.regle, m.apres.strip()) for m in mutants],
                         [(1, "retour", "return 1;"), (2, "retour", "return 0;"),
                          (2, "constante", "return 8;"), (2, "constante", "return 6;")])

    def test_lignes_choisies(self):
        texte = "x = 1;\ny = 2;\nz = 3;"
        self.assertEqual({m.ligne for m in regles.mutants_du_texte("e.cpp", texte, lignes={2, 3})},
                         {2, 3})

    def test_lecture_de_ctest(self):
        self.assertEqual(charger_run().etats_ctest(SORTIE_CTEST), [
            ("Valtest.ClasseLesCaracteres", "Passed"),
            ("terminal/une-touche-une-pause-multiheap", "***Timeout"),
            ("Sortie.Tampon", "Subprocess aborted***Exception:"),
            ("terminal/sans-pid-1", "***Skipped"),
            ("tube/multiheap/complet", "***Failed"),
        ])

    def test_equivalents(self):
        run = charger_run()
        m = regles.Mutant("a.cpp", 3, "retour", "    return x;", "    return {};")
        autre = regles.Mutant("a.cpp", 3, "retour", "    return x;", "    return 1;")
        for equivalents, pour_m, pour_autre in [
            ({("a.cpp", "retour", "return x;", "return {};"): "why"}, "why", None),
            ({("a.cpp", "retour", "return x;", "*"): "any"}, "any", "any"),
            ({("b.cpp", "retour", "return x;", "*"): "elsewhere"}, None, None),
            ({("a.cpp", "constante", "return x;", "*"): "another rule"}, None, None),
        ]:
            with self.subTest(equivalents=equivalents):
                self.assertEqual(run.raison(equivalents, m), pour_m)
                self.assertEqual(run.raison(equivalents, autre), pour_autre)
        chemin = os.path.join(ICI, "equivalents.txt")
        for cle in run.lire_equivalents(chemin):  # the project's own file reads
            self.assertIn(cle[1], regles.REGLES)

    def test_sources_du_jeu(self):
        run = charger_run()
        garde_expression = {"comparaison", "borne", "negation", "constante"}
        vus = set()
        for fichier in run.fichiers_par_defaut():
            texte = run.lire(fichier)
            masques = regles.masquer(texte.split("\n"))
            for m in regles.mutants_du_texte(fichier, texte):
                vus.add(m.regle)
                with self.subTest(mutant=m.nom):
                    self.assertNotEqual(m.avant, m.apres)
                    self.assertIsNotNone(masques[m.ligne - 1])
                    litteraux, commentaire = hors_code(m.avant)
                    litteraux_apres, commentaire_apres = hors_code(m.apres)
                    self.assertEqual(commentaire_apres, commentaire)
                    if m.regle in garde_expression:
                        self.assertEqual(litteraux_apres, litteraux)
                    masque_apres = regles.masquer([m.apres])[0] or ""
                    self.assertEqual(regles._equilibree(masque_apres),
                                     regles._equilibree(masques[m.ligne - 1]))
        self.assertEqual(vus, set(regles.REGLES))

    def test_lister(self):
        sortie = subprocess.run([sys.executable, os.path.join(ICI, "run"), "--lister",
                                 "--regles", "retour", "--equivalents", os.devnull,
                                 "console/langue.cpp"],
                                capture_output=True, text=True, check=True)
        lignes = sortie.stdout.splitlines()
        self.assertTrue(lignes)
        for ligne in lignes:
            self.assertRegex(ligne, r"^console/langue\.cpp:\d+\tretour\t.*return .*\t=> .*return ")
        self.assertIn(f"{len(lignes)} mutants", sortie.stderr)


if __name__ == "__main__":
    unittest.main()

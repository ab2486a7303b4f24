#include "options.hpp"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "sortie.hpp"
#include "version.hpp"

namespace console {
namespace {

constexpr std::string_view fin_aide =
    "\n"
    "Options :\n"
    "      --help     affiche cette aide et quitte\n"
    "      --version  affiche la version et quitte\n"
    "\n"
    "Code de sortie : 0 apres --help ou --version, 1 apres une partie,\n"
    "2 pour un argument invalide.\n";

void sur_erreur(std::string_view texte) {
    std::fwrite(texte.data(), 1, texte.size(), stderr);
}

// Writes to standard output through the dialogue's buffer; false when it is gone.
bool afficher(std::initializer_list<std::string_view> textes) {
    try {
        for (const std::string_view t : textes) {
            ecrire(t);
        }
        vider();
        return true;
    } catch (const SortieFermee&) {
        return false;
    }
}

int refuser(const Programme& p, std::string_view quoi, std::string_view argument) {
    using namespace std::string_view_literals;
    for (const std::string_view t : {p.nom, " : "sv, quoi, " '"sv, argument, "'\nEssayez '"sv,
                                     p.nom, " --help' pour plus d'informations.\n"sv}) {
        sur_erreur(t);
    }
    return statut_argument_invalide;
}

int aide(const Programme& p) {
    const bool ecrit = afficher({"Usage : ", p.nom, " [OPTION]\n", p.aide, fin_aide});
    return ecrit ? statut_aide : 1;
}

int montrer_version(const Programme& p) {
    const bool ecrit =
        afficher({p.nom, " (nim-allumettes) ", version,
                  "\nCopyright (C) 2026 les contributeurs de nim-allumettes.\n"
                  "Licence MIT : vous pouvez le copier, le modifier et le redistribuer.\n"
                  "Il n'y a AUCUNE GARANTIE.\n"});
    return ecrit ? statut_aide : 1;
}

}  // namespace

int options(const Programme& programme, int argc, const char* const* argv) {
    const char* operande = nullptr;  // the first word that is not an option
    bool fin_des_options = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (fin_des_options || a.size() < 2 || a[0] != '-') {
            operande = operande != nullptr ? operande : argv[i];
        } else if (a == "--") {
            fin_des_options = true;
        } else if (a == "--help") {
            return aide(programme);
        } else if (a == "--version") {
            return montrer_version(programme);
        } else {
            return refuser(programme, "option non reconnue", a);
        }
    }
    if (operande != nullptr) {
        return refuser(programme, "argument en trop", operande);
    }
    return jouer_la_partie;
}

}  // namespace console

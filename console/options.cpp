#include "options.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "lancer.hpp"
#include "sortie.hpp"
#include "version.hpp"

namespace console {
namespace {

// Exit statuses of the command line; a game that was played ends with 1.
constexpr int statut_aide = 0;
constexpr int statut_sortie_fermee = 1;
constexpr int statut_argument_invalide = 2;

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

// Writes to standard output through the dialogue's buffer; the exit status. Where
// the text cannot be written, says so on standard error, as GNU programs do.
int afficher(const Programme& p, std::initializer_list<std::string_view> textes) {
    try {
        for (const std::string_view t : textes) {
            ecrire(t);
        }
        vider();
        return statut_aide;
    } catch (const SortieFermee&) {
        const int erreur = errno;  // the failed write's
        sur_erreur(p.nom);
        sur_erreur(" : erreur d'ecriture");
        if (erreur != 0) {
            sur_erreur(" : ");
            sur_erreur(std::strerror(erreur));
        }
        sur_erreur("\n");
        return statut_sortie_fermee;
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
    return afficher(p, {"Usage : ", p.nom, " [OPTION]\n", p.aide, fin_aide});
}

int montrer_version(const Programme& p) {
    return afficher(p, {p.nom, " (nim-allumettes) ", version,
                        "\nCopyright (C) 2026 les contributeurs de nim-allumettes.\n"
                        "Licence MIT : vous pouvez le copier, le modifier et le redistribuer.\n"
                        "Il n'y a AUCUNE GARANTIE.\n"});
}

}  // namespace

int demarrer(const Programme& programme, int argc, const char* const* argv, int (*routine)()) {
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
    return lancer(routine);
}

}  // namespace console

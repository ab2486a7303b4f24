#include "options.hpp"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "console/textes.hpp"
#include "lancer.hpp"
#include "langue.hpp"
#include "phrase.hpp"
#include "sortie.hpp"
#include "terminal.hpp"
#include "version.hpp"

namespace console {
namespace {

// Exit statuses of the command line; a game that was played ends with 1.
constexpr int statut_aide = 0;
constexpr int statut_sortie_fermee = 1;
constexpr int statut_argument_invalide = 2;

// A message of standard error, composed whole and then written in one go, so that
// no other output comes between its pieces: through the terminal, as standard
// output goes, in the locale's character set. Nothing can be done if it is gone.
void dire_erreur(std::string_view modele, std::initializer_list<Valeur> valeurs,
                 std::string_view fin = {}) {
    static std::string message;
    message.clear();
    composer(modele, valeurs, [](std::string_view morceau) { message += morceau; });
    message += fin;
    static_cast<void>(terminal().ecrire_erreur(message.data(), message.size()));
}

// Writes to standard output through the dialogue's buffer; the exit status. Where
// the text cannot be written, says so on standard error, as GNU programs do.
template <class Ecrire>
int afficher(const Programme& p, Ecrire ecrire_texte) {
    try {
        ecrire_texte();
        vider();
        return statut_aide;
    } catch (const SortieFermee&) {
        const int erreur = errno;  // the failed write's
        if (erreur != 0) {
            dire_erreur(texte(Texte::erreur_ecriture_cause),
                        {p.nom, std::string_view(std::strerror(erreur))}, "\n");
        } else {
            dire_erreur(texte(Texte::erreur_ecriture), {p.nom}, "\n");
        }
        return statut_sortie_fermee;
    }
}

int refuser(const Programme& p, Texte quoi, std::string_view argument) {
    dire_erreur(texte(quoi), {p.nom, argument});
    return statut_argument_invalide;
}

int aide(const Programme& p) {
    return afficher(p, [&p] {
        ecrire_phrase(texte(Texte::usage), {p.nom});
        ecrire(p.aide());
        ecrire(texte(Texte::fin_aide));
    });
}

int montrer_version(const Programme& p) {
    return afficher(p, [&p] { ecrire_phrase(texte(Texte::version), {p.nom, version}); });
}

// Whether the output shows a language's letters: those of its texts in the shared
// catalogue, which the games' own texts in that language use too.
bool montrable(Langue l) {
    const auto i = static_cast<std::size_t>(l);
    std::string lettres;
    for (std::size_t t = 0; t < std::size(catalogue::textes[i]); ++t) {
        for (std::size_t f = 0; f < catalogue::nombres_de_formes[i][t]; ++f) {
            lettres += catalogue::textes[i][t][f];
        }
    }
    return terminal().sait_ecrire(lettres);
}

// The language of the texts, from the locale variables and the platform's own
// languages, as the back-end gives them, among those the output can show.
void choisir_la_langue() {
    fixer_langue(choisir_langue(terminal().variables_de_locale(), terminal().langues_du_systeme(),
                                montrable));
    terminal().adopter_langue(langue());
}

}  // namespace

int demarrer(const Programme& programme, int argc, const char* const* argv, int (*routine)()) {
    choisir_la_langue();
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
            return refuser(programme, Texte::option_inconnue, a);
        }
    }
    if (operande != nullptr) {
        return refuser(programme, Texte::argument_en_trop, operande);
    }
    return lancer(routine);
}

}  // namespace console

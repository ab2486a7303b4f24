/*
 * Cuts the template at its braces and hands each piece, text or value, to a writer callback as
 * soon as it is found, so the pieces go out in reading order.
 */
#include "phrase.hpp"

#include "sortie.hpp"

namespace console {
namespace {

void vers_la_sortie(std::string_view morceau) {
    ecrire(morceau);
}

void ecrire_valeur(const Valeur& v, void (*ecrire)(std::string_view)) {
    if (v.est_un_mot) {
        ecrire(v.mot);
        return;
    }
    // The lowest 64-bit value takes 20 characters, sign included.
    char place[24];
    ecrire(decimal(v.nombre, place));
}

}  // namespace

void composer(std::string_view modele, std::initializer_list<Valeur> valeurs,
              void (*ecrire)(std::string_view)) {
    while (!modele.empty()) {
        const std::size_t ouvre = modele.find('{');
        const std::size_t ferme = modele.find('}', ouvre);
        if (ouvre == std::string_view::npos || ferme == std::string_view::npos) {
            ecrire(modele);
            return;
        }
        ecrire(modele.substr(0, ouvre));
        std::size_t n = 0;
        for (const char c : modele.substr(ouvre + 1, ferme - ouvre - 1)) {
            n = n * 10 + static_cast<std::size_t>(c - '0');
        }
        // A number past the list writes nothing; the text after it still follows.
        if (n < valeurs.size()) {
            ecrire_valeur(valeurs.begin()[n], ecrire);
        }
        // For "a {1} b", ouvre is 2 and ferme 4: five characters go, " b" remains.
        modele.remove_prefix(ferme + 1);
    }
}

void ecrire_phrase(std::string_view modele, std::initializer_list<Valeur> valeurs) {
    composer(modele, valeurs, vers_la_sortie);
}

}  // namespace console

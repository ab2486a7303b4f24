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
    char chiffres[24];
    std::size_t p = sizeof chiffres;
    const bool negatif = v.nombre < 0;
    // In unsigned arithmetic, so that the smallest int64 has its opposite too.
    auto reste =
        negatif ? 0 - static_cast<std::uint64_t>(v.nombre) : static_cast<std::uint64_t>(v.nombre);
    do {
        chiffres[--p] = static_cast<char>('0' + reste % 10);
        reste /= 10;
    } while (reste != 0);
    if (negatif) {
        chiffres[--p] = '-';
    }
    ecrire(std::string_view(chiffres + p, sizeof chiffres - p));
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
        if (n < valeurs.size()) {
            ecrire_valeur(valeurs.begin()[n], ecrire);
        }
        modele.remove_prefix(ferme + 1);
    }
}

void ecrire_phrase(std::string_view modele, std::initializer_list<Valeur> valeurs) {
    composer(modele, valeurs, vers_la_sortie);
}

}  // namespace console

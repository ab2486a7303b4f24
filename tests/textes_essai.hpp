#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/langue.hpp"

// The catalogues' texts as a test expects them: the tests take every text from
// the catalogues (texte(Texte::...)), so that a translator's fix breaks none.
namespace essai {

// A sentence of a catalogue with its placeholders {0}, {1}... filled in with the
// numbers, worked out apart from the games' own composer.
inline std::string avec(std::string_view modele, std::initializer_list<std::int64_t> nombres) {
    std::string phrase(modele);
    std::size_t i = 0;
    for (const std::int64_t n : nombres) {
        const std::string marque = "{" + std::to_string(i++) + "}";
        for (auto p = phrase.find(marque); p != std::string::npos; p = phrase.find(marque, p)) {
            const std::string valeur = std::to_string(n);
            phrase.replace(p, marque.size(), valeur);
            p += valeur.size();
        }
    }
    return phrase;
}

// The form of a text with a count in French, the tests' language, by French's
// rule worked out by hand (the singular for 0 and 1): the tests of the games
// check their choice of a form without the catalogue's own rule.
template <class Table, class Texte>
std::string_view en_francais(const Table& textes, Texte t, std::int64_t n) {
    constexpr auto francais = static_cast<std::size_t>(console::Langue::francais);
    return textes[francais][static_cast<std::size_t>(t)][n > 1 ? 1 : 0];
}

}  // namespace essai

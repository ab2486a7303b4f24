#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

}  // namespace essai

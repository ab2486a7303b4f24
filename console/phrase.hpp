#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace console {

// A value put into a sentence of the catalogue: a number, in decimal, or a word.
struct Valeur {
    template <class Entier, class = std::enable_if_t<std::is_integral_v<Entier>>>
    Valeur(Entier n) : nombre(n) {}  // NOLINT: a number stands where it is written
    Valeur(std::string_view m) : mot(m), est_un_mot(true) {}  // NOLINT: as does a word

    std::int64_t nombre = 0;
    std::string_view mot;
    bool est_un_mot = false;
};

// Writes a sentence through `ecrire`, each placeholder {N} replaced by the N-th
// value: the translator sees the whole sentence and puts the number where it goes.
// It stands in for std::format, which Debian 12's compiler (GCC 12) lacks, and
// writes straight to the output, with no string built.
void composer(std::string_view modele, std::initializer_list<Valeur> valeurs,
              void (*ecrire)(std::string_view));

// The same, to the dialogue's output.
void ecrire_phrase(std::string_view modele, std::initializer_list<Valeur> valeurs);

}  // namespace console

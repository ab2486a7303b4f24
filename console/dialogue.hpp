#pragma once

#include <cstdint>
#include <random>

namespace console {

// Sizes of the two text buffers of the dialogue.
constexpr std::int32_t taille_entree = 200;   // characters kept of an answer line
constexpr std::int32_t taille_message = 200;  // prompt and its terminating NUL

// Codes of `xn`, set by the caller before a number question.
constexpr std::int32_t xn_accepte_zero = 0;
constexpr std::int32_t xn_refuse_zero = 1;
// Codes of `refaire`.
constexpr std::int32_t refaire_non = 0;  // a line was accepted
constexpr std::int32_t refaire_oui = 1;  // the question is asked again

// The dialogue's part of each program's game record: the reader's fields and the
// generator. Each game record derives from it, so the games read `valeur0`, `xn`
// and the rest as fields of their own record.
struct Dialogue {
    std::int32_t xn;                 // xn_refuse_zero or xn_accepte_zero: set by the caller
    std::int32_t valeur2;            // answer of types 1, 2 and 3: controle
    std::int32_t valeur0;            // answer of type 9: controle
    char entree[taille_entree + 1];  // the last line read, without its line end
    char message[taille_message];    // the prompt, built there by the caller
    std::int32_t l;                  // prompt length
    std::int32_t l1;                 // characters stored of the last line
    std::int32_t a;                  // position under examination in a number scan
    std::int32_t a1;                 // next position to examine
    std::int32_t refaire;            // refaire_oui while the question must be asked again
    std::int32_t valtest2;           // value of the last character classified by valtest
    std::minstd_rand0 gen;           // the program's only random generator
};

// The record of the running program; each program defines it beside its game record.
Dialogue& dialogue();

}  // namespace console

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
// and the rest as fields of their own record. Each line says what the field holds
// and who writes it; a scratch field means nothing between the calls of its routine.
struct Dialogue {
    std::int32_t xn;  // xn_refuse_zero or xn_accepte_zero: the caller, before a number question
    std::int32_t valeur2;            // answer of types 1, 2 and 3: controle
    std::int32_t valeur0;            // answer of type 9: controle
    char entree[taille_entree + 1];  // the last line read, without its line end: controle
    char message[taille_message];    // the prompt: demander
    std::int32_t l;                  // prompt length: controle
    std::int32_t l1;                 // characters stored of the last line: controle
    std::int32_t a;                  // scratch of controle's number scan: position examined
    std::int32_t a1;                 // scratch of controle's number scan: next position to examine
    std::int32_t refaire;            // refaire_oui while the question must be asked again: controle
    std::int32_t valtest2;           // scratch of valtest: value of the character it classified
    std::minstd_rand0 gen;  // the program's only random generator: seeded by each game's etat.cpp
                            // static initializer before main runs, drawn by random
};

// The record of the running program: the game record that the program put in
// place, as each game's etat.cpp does before main runs; the core's own until then,
// which serves a program with no game record (a test's).
Dialogue& dialogue();
void inscrire_dialogue(Dialogue& enregistrement);

}  // namespace console

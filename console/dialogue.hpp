#pragma once

#include <cstdint>
#include <random>

namespace console {

// Sizes of the two text buffers of the dialogue.
constexpr std::int32_t taille_entree = 200;   // characters kept of an answer line
constexpr std::int32_t taille_message = 200;  // prompt and its terminating NUL

// The dialogue's part of each program's game record: the reader's fields and the
// generator. Each game record derives from it, so the games read `valeur0`, `xn`
// and the rest as fields of their own record.
struct Dialogue {
    std::int32_t xn;       // 1: a number question refuses 0
    std::int32_t valeur2;  // answer of types 1, 2 and 3
    std::int32_t valeur0;  // answer of type 9
    char entree[taille_entree + 1];
    char message[taille_message];
    std::int32_t l;         // prompt length
    std::int32_t l1;        // characters stored of the last line
    std::int32_t a;         // position under examination in a number scan
    std::int32_t a1;        // next position to examine
    std::int32_t refaire;   // 1 while the question must be asked again
    std::int32_t valtest2;  // value of the last character classified by valtest
    std::minstd_rand0 gen;  // the program's only random generator
};

// The record of the running program; each program defines it beside its game record.
Dialogue& dialogue();

}  // namespace console

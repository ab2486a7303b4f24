#pragma once

#include <cstdint>

#include "console/dialogue.hpp"

namespace singleheap {

// The whole state of the game, zero at start.
struct Etat : console::Dialogue {
    std::int32_t N;        // start count
    std::int32_t n;        // end count
    std::int32_t jmax;     // largest move
    std::int32_t ntas;     // current count
    std::int32_t njeux;    // the move under way
    std::int32_t dernier;  // 0 not chosen, 1 reaching the end wins, 2 it loses
    std::int32_t tour;     // 1 player, 2 machine, 0 no game under way
    std::int32_t flag;     // display mode 0, 1, 2
    std::int32_t config0;  // 1 classic, 2 custom
    std::int32_t rejouer;
    std::int32_t recommencer;
    std::int32_t debut;
    std::int32_t m;
    std::int32_t i;
    std::int32_t j;
    std::int32_t A;  // result of every routine call
    std::int32_t seed;
};

extern Etat etat;

// Whether the players remove matches (start above the end) or add them.
inline bool retrait() {
    return etat.N > etat.n;
}

std::int32_t config();
std::int32_t affichage();
std::int32_t print(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
std::int32_t choixjeu();
std::int32_t annonce();
std::int32_t testfin();
std::int32_t teststop();
std::int32_t jouer();
std::int32_t main();

}  // namespace singleheap

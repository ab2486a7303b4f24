#pragma once

#include <cstdint>

#include "console/dialogue.hpp"

namespace multiheap {

constexpr std::int32_t tas_max = 50;  // heaps 1 to 50; index 0 is no heap
constexpr std::int32_t taille_table = tas_max + 1;

// The whole state of the game, zero at start. The heap tables are indexed from 1.
struct Etat : console::Dialogue {
    std::int32_t val[taille_table];                 // current size of each heap
    std::int32_t jeux[taille_table][taille_table];  // column 0: start sizes; then binary digits
    std::int32_t tirage[taille_table];              // candidate heaps of a random pick
    std::int32_t N;                                 // number of heaps
    std::int32_t maxval;                            // largest start size
    std::int32_t n;                                 // binary digits of maxval
    std::int32_t maxval1;  // largest heap at the start of the player's turn
    std::int32_t flag;     // display mode 0, 1, 2
    std::int32_t config;   // 1 classic, 2 custom
    std::int32_t dernier;  // 1: the last match wins, 2: it loses
    std::int32_t tour;     // 1 player, 2 machine, 0 over, 3 interrupted
    std::int32_t njeux;    // matches of the current move
    std::int32_t ntas;     // heap of the current move
    std::int32_t moins;    // matches the board shows taken from heap ntas
    std::int32_t tas;      // heap size named by the player
    std::int32_t pastas;   // 1 while no heap has tas matches
    std::int32_t k;
    std::int32_t m;
    std::int32_t fin;
    std::int32_t debut;
    std::int32_t rejouer;
    std::int32_t recommencer;
    std::int32_t t;     // highest heap holding more than one match
    std::int32_t fois;  // heaps holding more than one match
    std::int32_t un;    // heaps holding exactly one match
    std::int32_t u;     // highest heap holding one match
    std::int32_t changement;
    std::int32_t valdec;
    std::int32_t nval;
    std::int32_t T;
    std::int32_t s;  // highest odd column
    std::int32_t i;
    std::int32_t j;
    std::int32_t A;  // result of every routine call
    std::uint16_t seed;
};

extern Etat etat;

// Configuration.
std::int32_t config1();
std::int32_t config2();
// Binary table.
std::int32_t remplissage();
void ecrire_chiffres(std::int32_t h, std::int32_t taille);  // row h of the binary table
std::int32_t parite();
// Board.
std::int32_t affichage();
// Machine's move and end of game.
std::int32_t tour_machine();
std::int32_t choixjeu();
std::int32_t annonce();
std::int32_t testfin();
void montrer_coup(const char* annonce);
// Game flow.
std::int32_t tour_joueur();
std::int32_t teststop();
std::int32_t jouer();
std::int32_t main();

}  // namespace multiheap

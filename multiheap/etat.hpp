#pragma once

#include <cstdint>

#include "console/dialogue.hpp"

namespace multiheap {

// Heaps are numbered from 1 to N; index 0 of the heap tables is no heap, and row 0 of
// jeux holds the parities of the binary columns. Column j of jeux is the digit of
// weight 2 to the (j - 1).
constexpr std::int32_t tas_max = 50;
constexpr std::int32_t taille_table = tas_max + 1;

// Codes of `flag`, the display mode.
constexpr std::int32_t flag_en_cours = 0;    // only the game in progress: CLS after each move
constexpr std::int32_t flag_historique = 1;  // the whole history, never cleared
constexpr std::int32_t flag_aide = 2;        // the history and the binary digits of each heap
// Codes of `config`.
constexpr std::int32_t config_classique = 1;
constexpr std::int32_t config_perso = 2;
// Codes of `dernier`, the rule of the last match.
constexpr std::int32_t dernier_gagne = 1;
constexpr std::int32_t dernier_perd = 2;
// Codes of `tour`.
constexpr std::int32_t tour_fini = 0;
constexpr std::int32_t tour_au_joueur = 1;
constexpr std::int32_t tour_a_la_machine = 2;
constexpr std::int32_t tour_interrompu = 3;  // the player typed 0 (only in this game)
// Codes of `rejouer`.
constexpr std::int32_t rejouer_non = 0;
constexpr std::int32_t rejouer_oui = 1;
constexpr std::int32_t rejouer_premiere = 2;
// Codes of `recommencer`; this game keeps the configuration with a code of its own.
constexpr std::int32_t recommencer_non = 0;
constexpr std::int32_t recommencer_introduction = 1;  // from the introduction, state cleared
constexpr std::int32_t recommencer_meme_jeu = 2;      // go on with the current configuration
// Codes of `debut`.
constexpr std::int32_t debut_rejeu = 0;
constexpr std::int32_t debut_introduction = 1;
// The player's `tas` before a heap is named this turn.
constexpr std::int32_t tas_aucun = -1;
// Codes of `pastas`, `fin` and `changement`.
constexpr std::int32_t oui = 1;
constexpr std::int32_t non = 0;

// The whole state of the game, zero at start; each field says who writes it.
struct Etat : console::Dialogue {
    std::int32_t val[taille_table];  // matches now in each heap: config, replays, moves
    std::int32_t jeux[taille_table][taille_table];  // col 0 start sizes (config); 1..n digits
    std::int32_t tirage[taille_table];  // from 1: candidate heaps of a random pick (moves)
    std::int32_t N;                     // number of heaps, 1 to 50: config1, config2
    std::int32_t maxval;                // largest start size, rows align on it: config
    std::int32_t n;                     // binary digits of maxval, 1 to 31: config
    std::int32_t maxval1;               // largest heap at the start of the player's turn
    std::int32_t flag;                  // display mode, flag_*: first game's settings
    std::int32_t config;                // config_classique or config_perso: settings
    std::int32_t dernier;               // dernier_gagne or dernier_perd: settings
    std::int32_t tour;                  // whose turn, tour_*: jouer, turns, testfin
    std::int32_t njeux;                 // matches of the current move: the turns
    std::int32_t ntas;                  // heap of the current move, 0 none: the turns
    std::int32_t moins;                 // matches the board shows taken from heap ntas, 0 none
    std::int32_t tas;                   // heap size named by the player, or tas_aucun
    std::int32_t pastas;                // oui while no heap holds tas matches: player's turn
    std::int32_t k;                     // candidates counted in tirage: the random picks
    std::int32_t m;                     // index drawn among the player's candidates, 1 to k
    std::int32_t fin;                   // oui while some heap holds a match: testfin
    std::int32_t debut;                 // debut_*: questions after a game, main
    std::int32_t rejouer;               // rejouer_*: first game, replay questions, testfin
    std::int32_t recommencer;           // recommencer_*: main, replay questions
    std::int32_t t;                     // highest heap holding more than one match: machine
    std::int32_t fois;                  // heaps holding more than one match: machine
    std::int32_t un;                    // heaps holding exactly one match: machine
    std::int32_t u;                     // highest heap holding one match: machine
    std::int32_t changement;            // oui when the endgame rule plays: machine
    std::int32_t valdec;                // a value being split into binary digits
    std::int32_t nval;                  // size the machine leaves in heap ntas
    std::int32_t T;                     // digits counted in a column: parite
    std::int32_t s;                     // highest odd column, 0 none: parite
    std::uint16_t seed;                 // the clock's low 16 bits, taken at start-up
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

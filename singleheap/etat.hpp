#pragma once

#include <cstdint>

#include "console/dialogue.hpp"

namespace singleheap {

// Codes of `flag`, the display mode.
constexpr std::int32_t flag_en_cours = 0;    // the game in progress only: CLS after each move
constexpr std::int32_t flag_historique = 1;  // the whole game, never cleared
constexpr std::int32_t flag_aide = 2;        // the whole game and the arithmetic help
// Codes of `config0`.
constexpr std::int32_t config_classique = 1;
constexpr std::int32_t config_perso = 2;
// Codes of `dernier`, the end rule; this game has a code for a rule not chosen yet.
constexpr std::int32_t dernier_non_choisi = 0;
constexpr std::int32_t dernier_gagne = 1;
constexpr std::int32_t dernier_perd = 2;
// Codes of `tour`; an interrupted game is simply over here.
constexpr std::int32_t tour_fini = 0;
constexpr std::int32_t tour_au_joueur = 1;
constexpr std::int32_t tour_a_la_machine = 2;
// Codes of `rejouer`.
constexpr std::int32_t rejouer_non = 0;
constexpr std::int32_t rejouer_oui = 1;
constexpr std::int32_t rejouer_premiere = 2;
// Codes of `recommencer`: this game only knows "again" and "quit".
constexpr std::int32_t recommencer_non = 0;
constexpr std::int32_t recommencer_oui = 1;
// Codes of `debut`.
constexpr std::int32_t debut_rejeu = 0;
constexpr std::int32_t debut_introduction = 1;

// The classic game: from 16 matches down to 1, at most 3 a move.
constexpr std::int32_t classique_depart = 16;
constexpr std::int32_t classique_arrivee = 1;
constexpr std::int32_t classique_jmax = 3;

// The whole state of the game, zero at start. Each line says what the field holds
// and which routines write it; the scratch field is one routine's working value,
// kept in the record as the design has it, and means nothing between its calls.
struct Etat : console::Dialogue {
    std::int32_t N;            // start count: premiere_partie (classic) or config
    std::int32_t n;            // end count, at least 3 away from N: premiere_partie or config
    std::int32_t jmax;         // largest move: premiere_partie or config
    std::int32_t ntas;         // current count: premiere_partie, config, jouer, annonce
    std::int32_t njeux;        // the move under way: tour_joueur, choixjeu
    std::int32_t dernier;      // end rule, dernier_*: main, premiere_partie, questions_rejouer
    std::int32_t tour;         // whose move, tour_*: jouer, annonce, testfin, teststop
    std::int32_t flag;         // display mode, flag_*: premiere_partie
    std::int32_t config0;      // config_classique or config_perso: premiere_partie
    std::int32_t rejouer;      // rejouer_*: premiere_partie, questions_rejouer, testfin, teststop
    std::int32_t recommencer;  // recommencer_*: main, questions_rejouer
    std::int32_t debut;        // debut_*: main, questions_rejouer, testfin, teststop
    std::int32_t m;  // scratch of affichage (the help's first bars) and choixjeu (a draw's bound)
    std::int32_t seed;  // the clock's low 32 bits: etat.cpp's static initializer, before main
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

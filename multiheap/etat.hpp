#pragma once

#include <cstdint>

#include "console/dialogue.hpp"
#include "multiheap/textes.hpp"

namespace multiheap {

// Heaps are numbered from 1 to N; index 0 of the heap tables is no heap, and row 0 of
// jeux holds the parities of the binary columns. Column j of jeux is the digit of
// weight 2 to the (j - 1).
constexpr std::int32_t N_max = 50;  // the most heaps: the largest N
constexpr std::int32_t taille_table = N_max + 1;

// The classic heaps, 1, 3, 5 and 7 matches.
constexpr std::int32_t classique[] = {1, 3, 5, 7};
constexpr std::int32_t nombre_classique = sizeof classique / sizeof classique[0];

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
// Codes of `pastas`, `fin` and `changement`. For `fin`, oui means the game is not
// over: some heap still holds a match.
constexpr std::int32_t oui = 1;
constexpr std::int32_t non = 0;

// The whole state of the game, zero at start. Each line says what the field holds
// and which routines write it; a scratch field is one routine's working value,
// kept in the record as the design has it, and means nothing between its calls.
struct Etat : console::Dialogue {
    std::int32_t val[taille_table];  // matches now in each heap: config1/2, montrer_coup,
                                     // restaurer, effacer_etat, main (val[0])
    std::int32_t jeux[taille_table][taille_table];  // col 0 start sizes: config1/2; digits:
                                                    // ecrire_chiffres, parite, choixjeu;
                                                    // cleared by effacer_etat (rows 1 to 50)
                                                    // and restaurer (all but col 0)
    std::int32_t tirage[taille_table];  // scratch of tirer_tas and choixjeu: candidate heaps from 1
    std::int32_t N;                     // number of heaps, 1 to N_max: config1, config2
    std::int32_t maxval;                // largest start size, rows align on it: config1, config2
    std::int32_t n;                     // binary digits of maxval, 1 to 31: config1, config2
    std::int32_t maxval1;  // scratch of demander_retrait: largest heap as the turn begins
    std::int32_t flag;     // display mode, flag_*: premiere_partie
    std::int32_t config;   // config_classique or config_perso: premiere_partie
    std::int32_t dernier;  // dernier_gagne or dernier_perd: premiere_partie
    std::int32_t tour;     // whose turn, tour_*: jouer, tour_joueur, annonce, teststop, testfin
    std::int32_t njeux;    // matches of the current move: demander_retrait, choixjeu,
                           // fin_de_jeu (the endgame), restaurer, effacer_etat, main
    std::int32_t ntas;     // heap of the current move, 0 none: tirer_tas, choixjeu, fin_de_jeu,
                           // config1/2, premiere_partie, restaurer, effacer_etat, main
    std::int32_t moins;    // matches the board shows taken from heap ntas, 0 none:
                           // montrer_coup, restaurer, effacer_etat, main
    std::int32_t tas;      // heap size named by the player, or tas_aucun: tour_joueur, demander_tas
    std::int32_t pastas;   // scratch of demander_tas: oui while no heap holds tas matches
    std::int32_t k;        // scratch of tirer_tas and choixjeu: candidates counted in tirage
                           // (one more when choixjeu brings the Nim-sum to 0)
    std::int32_t m;        // scratch of tirer_tas: index drawn among the candidates, 1 to k
    std::int32_t fin;      // scratch of testfin: oui while a heap holds a match (the game goes on)
    std::int32_t debut;    // debut_*: main, questions_rejouer
    std::int32_t rejouer;  // rejouer_*: premiere_partie, questions_rejouer, testfin
    std::int32_t recommencer;  // recommencer_*: main, questions_rejouer
    std::int32_t t;            // scratch of tour_machine: highest heap holding more than one match
    std::int32_t fois;         // scratch of tour_machine: heaps holding more than one match
    std::int32_t un;           // scratch of tour_machine: heaps holding exactly one match
    std::int32_t u;            // scratch of tour_machine: highest heap holding one match
    std::int32_t changement;   // scratch of tour_machine: oui when the endgame rule plays
    std::int32_t valdec;       // scratch of ecrire_chiffres: a value split into digits
    std::int32_t nval;         // scratch of choixjeu: size the machine leaves in heap ntas
    std::int32_t T;            // scratch of parite: digits counted in a column
    std::int32_t s;            // highest odd column, 0 none: parite, read by choixjeu
    std::uint16_t seed;  // the clock's low 16 bits: etat.cpp's static initializer, before main
};

extern Etat etat;

// Configuration.
std::int32_t config1();
std::int32_t config2();
// Binary table.
std::int32_t remplissage();
void ecrire_chiffres(std::int32_t h, std::int32_t taille);  // row h of the binary table

// The binary digits of a value, 0 for 0: the columns a heap of that size needs.
constexpr std::int32_t chiffres(std::int32_t valeur) {
    std::int32_t n = 0;
    for (; valeur != 0; valeur /= 2) {
        ++n;
    }
    return n;
}
std::int32_t parite();
// Board.
std::int32_t affichage();
// Machine's move and end of game.
std::int32_t tour_machine();
std::int32_t choixjeu();
std::int32_t annonce();
std::int32_t testfin();
void montrer_coup(Texte coup);
// Game flow.
std::int32_t tour_joueur();
std::int32_t teststop();
std::int32_t jouer();
std::int32_t main();

}  // namespace multiheap

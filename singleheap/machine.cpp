/*
 * Chooses the machine's move, applies either side's move and detects the end of the game. The
 * choice leaves the opponent a multiple of jmax + 1 when it can, and is random otherwise. Each
 * applied move is followed by the end test, and the turn passes only if the game goes on.
 */
#include <algorithm>

#include "console/ecran.hpp"
#include "console/hasard.hpp"
#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"
#include "singleheap/textes.hpp"

namespace singleheap {
namespace {

// The distance that the machine brings to a multiple of jmax + 1.
std::int64_t distance() {
    // When the last move loses, the target shifts by one. Classic game, 16 left: if it wins the
    // distance is 16, if it loses 15.
    const std::int64_t moins_un = etat.dernier == dernier_gagne ? 0 : 1;
    if (retrait()) {
        return std::int64_t{etat.ntas} - etat.n + 1 - moins_un;
    }
    return std::int64_t{etat.n} - etat.ntas - moins_un;
}

bool termine() {
    return retrait() ? etat.ntas < etat.n : etat.ntas >= etat.n;
}

// Reads `tour` as the side that has just moved, so it must run before the turn changes.
Texte resultat() {
    const bool gagne = etat.dernier == dernier_gagne;
    if (etat.tour == tour_au_joueur) {
        return gagne ? Texte::joueur_gagne : Texte::joueur_perd;
    }
    return gagne ? Texte::machine_gagne : Texte::machine_perd;
}

// The announcement of a move: who plays, whether it takes or adds.
Texte texte_du_coup() {
    if (etat.tour == tour_a_la_machine) {
        return retrait() ? Texte::coup_machine_retrait : Texte::coup_machine_ajout;
    }
    return retrait() ? Texte::coup_joueur_retrait : Texte::coup_joueur_ajout;
}

}  // namespace

std::int32_t choixjeu() {
    const std::int64_t K = std::int64_t{etat.jmax} + 1;
    // With 15 left, a last match that wins and jmax 3, 15 % 4 takes 3 and leaves 12.
    etat.njeux = static_cast<std::int32_t>(distance() % K);
    if (etat.njeux == 0) {
        if (retrait()) {
            // A random removal must not exceed what is left, or the count would go negative.
            etat.m = std::min(etat.jmax, etat.ntas);
            etat.njeux = console::random(1, etat.m);
        } else {
            etat.njeux = console::random(1, etat.jmax);
        }
    }
    return 0;
}

// Announces and applies either side's move, unlike multiheap's machine-only annonce.
std::int32_t annonce() {
    console::ecrire_phrase(texte(texte_du_coup(), etat.njeux), {etat.njeux});
    if (retrait()) {
        etat.ntas -= etat.njeux;
    } else {
        etat.ntas += etat.njeux;
    }
    console::pause();
    if (etat.flag == flag_en_cours) {
        console::cls();
    }
    affichage();
    // Must precede the switch of turn, which would otherwise name the wrong side in the result.
    testfin();
    if (etat.tour != tour_fini) {
        etat.tour = etat.tour == tour_au_joueur ? tour_a_la_machine : tour_au_joueur;
    }
    return 0;
}

std::int32_t testfin() {
    if (!termine()) {
        return 0;
    }
    console::ecrire(texte(Texte::fin_partie));
    console::ecrire(texte(resultat()));
    etat.tour = tour_fini;
    etat.rejouer = rejouer_non;
    etat.debut = debut_rejeu;
    return 0;
}

}  // namespace singleheap

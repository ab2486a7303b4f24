#include <algorithm>

#include "console/ecran.hpp"
#include "console/hasard.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"

namespace singleheap {
namespace {

constexpr char fin_partie[] = "\n \n \t La partie est terminee. \n ";

// The distance that the machine brings to a multiple of jmax + 1.
std::int64_t distance() {
    const std::int64_t moins_un = etat.dernier == dernier_gagne ? 0 : 1;
    if (retrait()) {
        return std::int64_t{etat.ntas} - etat.n + 1 - moins_un;
    }
    return std::int64_t{etat.n} - etat.ntas - moins_un;
}

bool termine() {
    return retrait() ? etat.ntas < etat.n : etat.ntas >= etat.n;
}

const char* resultat() {
    const bool gagne = etat.dernier == dernier_gagne;
    if (etat.tour == tour_au_joueur) {
        return gagne ? "\n \n \t Le joueur a gagne." : "\n \n \t Le joueur a perdu.";
    }
    return gagne ? "\n \n \t La machine a gagne." : "\n \n \t La machine a perdu.";
}

}  // namespace

std::int32_t choixjeu() {
    const std::int64_t K = std::int64_t{etat.jmax} + 1;
    etat.njeux = static_cast<std::int32_t>(distance() % K);
    if (etat.njeux == 0) {
        if (retrait()) {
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
    console::ecrire("\n \n \t ");
    if (etat.tour == tour_a_la_machine) {
        console::ecrire(" La machine va ");
    } else if (etat.tour == tour_au_joueur) {
        console::ecrire(" La joueur va ");
    }
    if (retrait()) {
        console::ecrire("enlever ");
        etat.ntas -= etat.njeux;
    } else {
        console::ecrire("ajouter ");
        etat.ntas += etat.njeux;
    }
    console::ecrire(etat.njeux);
    console::ecrire(etat.njeux > 1 ? "  allumettes  \n \n" : "  allumette  \n \n");
    console::pause();
    if (etat.flag == flag_en_cours) {
        console::cls();
    }
    affichage();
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
    console::ecrire(fin_partie);
    console::ecrire(resultat());
    etat.tour = tour_fini;
    etat.rejouer = rejouer_non;
    etat.debut = debut_rejeu;
    return 0;
}

}  // namespace singleheap

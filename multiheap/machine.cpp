#include "console/flux.hpp"
#include "console/hasard.hpp"
#include "etat.hpp"

namespace multiheap {
namespace {

using console::random;

constexpr char rappel_regle[] = "\n \n \t Celui qui prendra la derniere allumette  ";
constexpr char machine_joue[] = "\n \n \n  La machine va jouer. \n \n ";
constexpr char machine_gagne[] = "\n \n \t La machine va gagner.";
constexpr char joueur_gagne[] = "\n \n \t Le joueur va gagner.";
constexpr char machine_perd[] = "\n \n \t La machine va perdre.";
constexpr char fin_partie[] = "\n \n La partie est terminee. \n ";
constexpr char resultat_gagne[] = "\n Le joueur a gagne.";
constexpr char resultat_perdu[] = "\n Le joueur a perdu.";

// The endgame, when at most one heap holds more than one match.
void fin_de_jeu() {
    const bool impair = etat.un % 2 != 0;
    if (etat.fois == 1) {
        // Leave an odd number of single matches to the player when the last match
        // loses, an even number when it wins.
        const bool tout = (etat.dernier == 1) != impair;
        etat.ntas = etat.t;
        etat.njeux = tout ? etat.val[etat.t] : etat.val[etat.t] - 1;
        console::ecrire(machine_gagne);
        return;
    }
    etat.ntas = etat.u;
    etat.njeux = 1;
    if (etat.dernier == 1) {
        console::ecrire(impair ? machine_gagne : joueur_gagne);
    } else {
        console::ecrire(impair ? machine_perd : machine_gagne);
    }
}

void vers_somme_nulle() {
    etat.k = 1;
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        if (etat.jeux[etat.i][etat.s] == 1) {
            etat.tirage[etat.k] = etat.i;
            ++etat.k;
        }
    }
    etat.ntas = etat.tirage[random(1, etat.k - 1)];
    for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
        if (etat.jeux[0][etat.j] == 1) {
            etat.jeux[etat.ntas][etat.j] = 1 - etat.jeux[etat.ntas][etat.j];
        }
    }
    etat.nval = 0;
    etat.k = 1;  // the weight of column j
    for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
        etat.nval += etat.k * etat.jeux[etat.ntas][etat.j];
        // No doubling past the last column: 2 to the 31st does not fit.
        if (etat.j < etat.n) {
            etat.k *= 2;
        }
    }
    etat.njeux = etat.val[etat.ntas] - etat.nval;
}

void coup_au_hasard() {
    etat.k = 0;
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        if (etat.val[etat.i] != 0) {
            ++etat.k;
            etat.tirage[etat.k] = etat.i;
        }
    }
    etat.ntas = etat.tirage[random(1, etat.k)];
    etat.njeux = random(1, etat.val[etat.ntas]);
    ecrire_chiffres(etat.ntas, etat.val[etat.ntas] - etat.njeux);
}

}  // namespace

std::int32_t tour_machine() {
    console::ecrire(rappel_regle);
    console::ecrire(etat.dernier == 1 ? "gagnera." : "perdra.");
    console::ecrire(machine_joue);
    console::pause();
    etat.fois = 0;
    etat.un = 0;
    etat.changement = 0;
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        if (etat.val[etat.i] > 1) {
            ++etat.fois;
            etat.t = etat.i;
        }
        if (etat.val[etat.i] == 1) {
            ++etat.un;
            etat.u = etat.i;
        }
    }
    if (etat.fois <= 1) {
        etat.changement = 1;
    }
    if (etat.changement == 1) {
        fin_de_jeu();
    } else {
        etat.A = remplissage();
        etat.A = parite();
        etat.A = choixjeu();
    }
    etat.A = annonce();
    return 0;
}

std::int32_t choixjeu() {
    if (etat.jeux[0][0] != 0) {
        vers_somme_nulle();
    } else {
        coup_au_hasard();
    }
    return 0;
}

// Announces the move of njeux matches from heap ntas, then applies it under the
// board's convention: the digits already describe the heap after the move while
// val still holds its size before, so the board shows the position after it.
void montrer_coup(const char* annonce) {
    console::ecrire(annonce);
    console::ecrire(etat.njeux);
    console::ecrire("  allumette");
    if (etat.njeux > 1) {
        console::ecrire("s");
    }
    console::ecrire(", a un paquet de  ");
    console::ecrire(etat.val[etat.ntas]);
    console::ecrire(" . \n \n ");
    console::pause();
    if (etat.flag == 0) {
        console::cls();
    }
    etat.moins = etat.njeux;
    etat.val[etat.ntas] -= etat.moins;
    etat.A = remplissage();
    etat.val[etat.ntas] += etat.moins;
    etat.A = affichage();
    etat.val[etat.ntas] -= etat.njeux;
}

std::int32_t annonce() {
    montrer_coup("\n \n \t La machine va enlever ");
    etat.tour = 1;
    etat.A = testfin();
    return 0;
}

std::int32_t testfin() {
    etat.fin = 0;
    for (std::int32_t h = 1; h <= etat.N && etat.fin == 0; ++h) {
        if (etat.val[h] != 0) {
            etat.fin = 1;
        }
    }
    if (etat.fin == 1) {
        return 0;
    }
    console::ecrire(fin_partie);
    const bool joueur_a_pris = etat.tour == 2;
    const bool gagne = joueur_a_pris == (etat.dernier == 1);
    console::ecrire(gagne ? resultat_gagne : resultat_perdu);
    etat.tour = 0;
    etat.rejouer = 0;
    return 0;
}

}  // namespace multiheap

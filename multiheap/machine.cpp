#include "console/ecran.hpp"
#include "console/hasard.hpp"
#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"
#include "multiheap/textes.hpp"

namespace multiheap {
namespace {

using console::ecrire;
using console::random;

// The endgame, when at most one heap holds more than one match.
void fin_de_jeu() {
    const bool impair = etat.un % 2 != 0;
    if (etat.fois == 1) {
        // Leave an odd number of single matches to the player when the last match
        // loses, an even number when it wins.
        const bool tout = (etat.dernier == dernier_gagne) != impair;
        etat.ntas = etat.t;
        etat.njeux = tout ? etat.val[etat.t] : etat.val[etat.t] - 1;
        ecrire(texte(Texte::machine_gagne));
        return;
    }
    etat.ntas = etat.u;
    etat.njeux = 1;
    if (etat.dernier == dernier_gagne) {
        ecrire(texte(impair ? Texte::machine_gagne : Texte::joueur_gagne));
    } else {
        ecrire(texte(impair ? Texte::machine_perd : Texte::machine_gagne));
    }
}

void vers_somme_nulle() {
    etat.k = 1;
    for (std::int32_t i = 1; i <= etat.N; ++i) {
        if (etat.jeux[i][etat.s] == 1) {
            etat.tirage[etat.k] = i;
            ++etat.k;
        }
    }
    etat.ntas = etat.tirage[random(1, etat.k - 1)];
    for (std::int32_t j = 1; j <= etat.n; ++j) {
        if (etat.jeux[0][j] == 1) {
            etat.jeux[etat.ntas][j] = 1 - etat.jeux[etat.ntas][j];
        }
    }
    etat.nval = 0;
    std::int32_t poids = 1;  // the weight of column j
    for (std::int32_t j = 1; j <= etat.n; ++j) {
        etat.nval += poids * etat.jeux[etat.ntas][j];
        // No doubling past the last column: 2 to the 31st does not fit.
        if (j < etat.n) {
            poids *= 2;
        }
    }
    etat.njeux = etat.val[etat.ntas] - etat.nval;
}

// The digits of the heap after the move are written when the move is shown.
void coup_au_hasard() {
    etat.k = 0;
    for (std::int32_t i = 1; i <= etat.N; ++i) {
        if (etat.val[i] != 0) {
            ++etat.k;
            etat.tirage[etat.k] = i;
        }
    }
    etat.ntas = etat.tirage[random(1, etat.k)];
    etat.njeux = random(1, etat.val[etat.ntas]);
}

}  // namespace

std::int32_t tour_machine() {
    ecrire("\n ");  // a line more than at the player's turn
    ecrire(texte(etat.dernier == dernier_gagne ? Texte::rappel_gagnera : Texte::rappel_perdra));
    ecrire(texte(Texte::machine_joue));
    console::pause();
    etat.fois = 0;
    etat.un = 0;
    for (std::int32_t i = 1; i <= etat.N; ++i) {
        if (etat.val[i] > 1) {
            ++etat.fois;
            etat.t = i;
        }
        if (etat.val[i] == 1) {
            ++etat.un;
            etat.u = i;
        }
    }
    etat.changement = etat.fois <= 1 ? oui : non;
    if (etat.changement == oui) {
        fin_de_jeu();
    } else {
        remplissage();
        parite();
        choixjeu();
    }
    annonce();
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
void montrer_coup(Texte coup) {
    console::ecrire_phrase(texte(coup, etat.njeux), {etat.njeux, etat.val[etat.ntas]});
    console::pause();
    if (etat.flag == flag_en_cours) {
        console::cls();
    }
    etat.moins = etat.njeux;
    etat.val[etat.ntas] -= etat.moins;
    remplissage();
    etat.val[etat.ntas] += etat.moins;
    affichage();
    etat.val[etat.ntas] -= etat.njeux;
}

// The machine's move only, here; the player's is announced by tour_joueur.
std::int32_t annonce() {
    montrer_coup(Texte::coup_machine);
    etat.tour = tour_au_joueur;
    testfin();
    return 0;
}

// fin == oui: a heap still holds a match, and the game goes on.
std::int32_t testfin() {
    etat.fin = non;
    for (std::int32_t h = 1; h <= etat.N && etat.fin == non; ++h) {
        if (etat.val[h] != 0) {
            etat.fin = oui;
        }
    }
    if (etat.fin == oui) {
        return 0;
    }
    ecrire(texte(Texte::fin_partie));
    const bool joueur_a_pris = etat.tour == tour_a_la_machine;
    const bool gagne = joueur_a_pris == (etat.dernier == dernier_gagne);
    ecrire(texte(gagne ? Texte::resultat_gagne : Texte::resultat_perdu));
    etat.tour = tour_fini;
    etat.rejouer = rejouer_non;
    return 0;
}

}  // namespace multiheap

#include "etat.hpp"

namespace multiheap {

void ecrire_chiffres(std::int32_t h, std::int32_t taille) {
    etat.valdec = taille;
    for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
        etat.jeux[h][etat.j] = etat.valdec % 2 != 0 ? 1 : 0;
        etat.valdec /= 2;
    }
}

std::int32_t remplissage() {
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        ecrire_chiffres(etat.i, etat.val[etat.i]);
    }
    return 0;
}

std::int32_t parite() {
    for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
        etat.T = 0;
        for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
            etat.T += etat.jeux[etat.i][etat.j];
        }
        etat.jeux[0][etat.j] = etat.T % 2 != 0 ? 1 : 0;
    }
    etat.jeux[0][0] = 0;
    etat.s = 0;
    for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
        etat.jeux[0][0] += etat.jeux[0][etat.j];
        if (etat.jeux[0][etat.j] == 1) {
            etat.s = etat.j;
        }
    }
    return 0;
}

}  // namespace multiheap

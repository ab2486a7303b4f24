#include "etat.hpp"

namespace multiheap {

void ecrire_chiffres(std::int32_t h, std::int32_t taille) {
    etat.valdec = taille;
    for (std::int32_t j = 1; j <= etat.n; ++j) {
        etat.jeux[h][j] = etat.valdec % 2 != 0 ? 1 : 0;
        etat.valdec /= 2;
    }
}

std::int32_t remplissage() {
    for (std::int32_t i = 1; i <= etat.N; ++i) {
        ecrire_chiffres(i, etat.val[i]);
    }
    return 0;
}

std::int32_t parite() {
    for (std::int32_t j = 1; j <= etat.n; ++j) {
        etat.T = 0;
        for (std::int32_t i = 1; i <= etat.N; ++i) {
            etat.T += etat.jeux[i][j];
        }
        etat.jeux[0][j] = etat.T % 2 != 0 ? 1 : 0;
    }
    etat.jeux[0][0] = 0;
    etat.s = 0;
    for (std::int32_t j = 1; j <= etat.n; ++j) {
        etat.jeux[0][0] += etat.jeux[0][j];
        if (etat.jeux[0][j] == 1) {
            etat.s = j;
        }
    }
    return 0;
}

}  // namespace multiheap

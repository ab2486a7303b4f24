#include "etat.hpp"

namespace multiheap {

std::int32_t remplissage() {
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        etat.valdec = etat.val[etat.i];
        for (etat.j = 1; etat.j <= etat.n; ++etat.j) {
            etat.jeux[etat.i][etat.j] = etat.valdec % 2 != 0 ? 1 : 0;
            etat.valdec /= 2;
        }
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

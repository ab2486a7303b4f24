#include "console/flux.hpp"
#include "etat.hpp"

namespace multiheap {
namespace {

void rangee(std::int32_t h) {
    const std::int32_t c = h == etat.ntas ? etat.val[h] - etat.moins : etat.val[h];
    const std::int32_t a = etat.jeux[h][0];
    const std::int64_t g = std::int64_t{etat.maxval} - a;
    console::ecrire("    ");
    console::ecrire(c);
    console::ecrire(c <= 9 ? "               " : "              ");
    console::repeter("  ", g);
    console::repeter("|   ", c);
    if (etat.flag == 2) {
        console::repeter("    ", std::int64_t{a} - c);
        console::repeter("  ", g);
        console::ecrire("      ");
        bool chiffre_vu = false;
        for (etat.j = etat.n; etat.j >= 1; --etat.j) {
            const std::int32_t chiffre = etat.jeux[h][etat.j];
            chiffre_vu = chiffre_vu || chiffre == 1;
            console::ecrire(!chiffre_vu ? "  " : chiffre == 1 ? " 1" : " 0");
        }
    }
    console::ecrire("\n \n");
}

}  // namespace

std::int32_t affichage() {
    console::ecrire(" \n \n");
    for (etat.i = 1; etat.i <= etat.N; ++etat.i) {
        rangee(etat.i);
    }
    return 0;
}

}  // namespace multiheap

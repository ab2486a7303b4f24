#include "console/sortie.hpp"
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
    if (etat.flag == flag_aide) {
        console::repeter("    ", std::int64_t{a} - c);
        console::repeter("  ", g);
        console::ecrire("      ");
        bool chiffre_vu = false;
        for (std::int32_t j = etat.n; j >= 1; --j) {
            const std::int32_t chiffre = etat.jeux[h][j];
            chiffre_vu = chiffre_vu || chiffre == 1;
            console::ecrire(!chiffre_vu ? "  " : chiffre == 1 ? " 1" : " 0");
        }
    }
    console::ecrire("\n \n");
}

}  // namespace

std::int32_t affichage() {
    console::ecrire(" \n \n");
    for (std::int32_t i = 1; i <= etat.N; ++i) {
        rangee(i);
    }
    return 0;
}

}  // namespace multiheap

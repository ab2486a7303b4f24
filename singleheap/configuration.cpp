/*
 * Asks in turn for a custom game's start count, end count and largest move, repeating the last two
 * questions until the answer fits the earlier ones.
 */
#include <limits>

#include "console/controle.hpp"
#include "etat.hpp"
#include "singleheap/textes.hpp"

namespace singleheap {
namespace {

constexpr std::int64_t plus_grand = std::numeric_limits<std::int32_t>::max();

std::int64_t ecart() {
    const std::int64_t d = std::int64_t{etat.N} - etat.n;
    return d < 0 ? -d : d;
}

// In an adding game the count reaches at most n - 1 + jmax: it must stay a 32-bit count.
bool maximum_trop_grand() {
    // Going up to 2147483647, a largest move of 1 passes and 2 is asked again.
    return !retrait() && std::int64_t{etat.n} - 1 + etat.jmax > plus_grand;
}

}  // namespace

std::int32_t config() {
    etat.xn = console::xn_accepte_zero;
    console::demander(console::type_nombre, texte(Texte::question_debut));
    etat.N = etat.valeur0;
    etat.ntas = etat.N;
    // Equal counts make the gap 0, so the loop below asks for the end at least once; from 16, it
    // refuses 14 to 18.
    etat.n = etat.N;
    while (ecart() <= 2) {
        etat.xn = console::xn_refuse_zero;
        console::demander(console::type_nombre, texte(Texte::question_fin));
        etat.n = etat.valeur0;
        etat.xn = console::xn_accepte_zero;
    }
    do {
        etat.xn = console::xn_refuse_zero;
        console::demander(
            console::type_nombre,
            texte(etat.N < etat.n ? Texte::question_max_ajout : Texte::question_max_retrait));
        etat.jmax = etat.valeur0;
        etat.xn = console::xn_accepte_zero;
    } while (maximum_trop_grand());
    return 0;
}

}  // namespace singleheap

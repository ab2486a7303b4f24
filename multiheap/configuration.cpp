#include "console/controle.hpp"
#include "console/phrase.hpp"
#include "etat.hpp"
#include "multiheap/textes.hpp"

namespace multiheap {
namespace {

// The largest classic heap, computed from the table so that the two never disagree.
constexpr std::int32_t maxval_classique() {
    std::int32_t plus_grand = 0;
    for (const std::int32_t taille : classique) {
        plus_grand = taille > plus_grand ? taille : plus_grand;
    }
    return plus_grand;
}

}  // namespace

std::int32_t config1() {
    for (std::int32_t h = 1; h <= nombre_classique; ++h) {
        etat.val[h] = classique[h - 1];
        etat.jeux[h][0] = classique[h - 1];
    }
    etat.N = nombre_classique;
    etat.maxval = maxval_classique();
    etat.n = chiffres(etat.maxval);
    etat.ntas = 0;
    remplissage();
    return 0;
}

std::int32_t config2() {
    // The record holds 50 heaps: a larger answer brings the question back, and N
    // only ever holds an accepted count.
    etat.xn = console::xn_refuse_zero;
    do {
        console::demander(console::type_nombre, texte(Texte::question_paquets));
    } while (etat.valeur0 > N_max);
    etat.N = etat.valeur0;
    etat.xn = console::xn_accepte_zero;
    etat.maxval = 0;
    for (std::int32_t h = 1; h <= etat.N; ++h) {
        console::ecrire_phrase(texte(Texte::titre_paquet), {h});
        etat.xn = console::xn_refuse_zero;
        console::demander(console::type_nombre, texte(Texte::question_taille));
        etat.val[h] = etat.valeur0;
        etat.xn = console::xn_accepte_zero;
        etat.jeux[h][0] = etat.val[h];
        if (etat.val[h] > etat.maxval) {
            etat.maxval = etat.val[h];
        }
    }
    etat.n = chiffres(etat.maxval);
    etat.ntas = 0;
    remplissage();
    return 0;
}

}  // namespace multiheap

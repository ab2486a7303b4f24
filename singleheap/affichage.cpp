#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"
#include "singleheap/textes.hpp"

namespace singleheap {
namespace {

using console::ecrire;
using console::repeter;

constexpr char barre[] = "|  ";
constexpr char ecart_groupe[] = "   ";
// A full row of the simple display (no help): 20 bars, a gap after the 10th, then the row break.
constexpr std::string_view ecart_dix = "       ";
constexpr std::string_view saut_rangee = "\n \n               ";
constexpr auto rangee_pleine = [] {
    std::array<char, 20 * 3 + ecart_dix.size() + saut_rangee.size()> r{};
    std::size_t p = 0;
    for (int b = 1; b <= 20; ++b) {
        for (const char c : std::string_view(barre)) {
            r[p++] = c;
        }
        const std::string_view apres = b == 20 ? saut_rangee : b == 10 ? ecart_dix : "";
        for (const char c : apres) {
            r[p++] = c;
        }
    }
    return r;
}();
constexpr std::string_view rangee(rangee_pleine.data(), rangee_pleine.size());
constexpr char debut_aide[] = " + 1";  // then the catalogue's aide_et

void ligne_compte() {
    ecrire(" \n \n");
    ecrire("    ");
    console::ecrire_phrase(texte(Texte::compte_tas, etat.ntas), {etat.ntas});
}

void tas_simple() {
    ecrire("               ");
    repeter(rangee, etat.ntas / 20);
    const std::int32_t reste = etat.ntas % 20;
    repeter(barre, std::min(reste, 10));
    if (reste >= 10) {
        ecrire(ecart_dix);
        repeter(barre, reste - 10);
    }
}

// `nombre` groups of `taille` bars, each followed by a gap.
void groupes(std::int64_t nombre, std::int64_t taille) {
    constexpr std::int64_t bloc_max = 1024;
    if (nombre <= 0) {
        return;
    }
    if (taille <= bloc_max) {
        char bloc[3 * bloc_max + 3];
        for (std::int64_t b = 0; b < taille; ++b) {
            std::memcpy(bloc + 3 * b, barre, 3);
        }
        std::memcpy(bloc + 3 * taille, ecart_groupe, 3);
        repeter(std::string_view(bloc, static_cast<std::size_t>(3 * taille + 3)), nombre);
        return;
    }
    for (std::int64_t g = 0; g < nombre; ++g) {
        repeter(barre, taille);
        ecrire(ecart_groupe);
    }
}

void aide_retrait() {
    const std::int64_t K = std::int64_t{etat.jmax} + 1;
    const bool gagne = etat.dernier == dernier_gagne;
    const std::int64_t D = std::int64_t{etat.ntas} - etat.n + (gagne ? 1 : 0);
    const std::int64_t Q = D / K;
    const std::int64_t R = D % K;
    ecrire("       ");
    ecrire(K);
    ecrire(" = ");
    ecrire(etat.jmax);
    ecrire(debut_aide);
    ecrire(texte(Texte::aide_et));
    ecrire(etat.ntas);
    if (gagne) {
        ecrire(" = ( ");
        ecrire(etat.n);
        ecrire(" - 1 )   + ");
    } else {
        ecrire(" = ");
        ecrire(etat.n);
        ecrire(" + ");
    }
    ecrire(Q);
    ecrire(" X ");
    ecrire(K);
    ecrire(" + ");
    ecrire(R);
    ecrire(" \n \n                ");
    etat.m = std::min(gagne ? etat.n - 1 : etat.n, etat.ntas);
    repeter(barre, etat.m);
    ecrire(ecart_groupe);
    groupes(Q, K);
    repeter(barre, R);
    if (gagne) {
        ecrire(ecart_groupe);
    }
}

void aide_ajout() {
    const std::int64_t K = std::int64_t{etat.jmax} + 1;
    const bool gagne = etat.dernier == dernier_gagne;
    const std::int32_t cible = gagne ? etat.n : etat.n - 1;
    const std::int64_t D = std::int64_t{cible} - etat.ntas;
    const std::int64_t R = D % K;
    const std::int64_t Q = D / K;
    ecrire("     ");
    ecrire(K);
    ecrire(" = ");
    ecrire(etat.jmax);
    ecrire(debut_aide);
    ecrire(texte(Texte::aide_et));
    ecrire(etat.n);
    ecrire(gagne ? " - " : "  -  ");
    ecrire(etat.ntas);
    ecrire(gagne ? "   =  " : "  =  ");
    ecrire(R);
    ecrire("  +  ");
    ecrire(Q);
    ecrire(" X ");
    ecrire(K);
    ecrire(gagne ? " \n \n " : "  +  1  \n \n ");
    ecrire(texte(Texte::aide_a_la_fin));
    print(etat.n, etat.N, cible, etat.jmax);
    ecrire(" \n \n ");
    ecrire(texte(Texte::aide_en_cours));
    print(etat.ntas, etat.N, cible, etat.jmax);
}

}  // namespace

std::int32_t affichage() {
    ligne_compte();
    if (etat.flag != flag_aide || etat.dernier == dernier_non_choisi) {
        tas_simple();
    } else if (retrait()) {
        aide_retrait();
    } else {
        aide_ajout();
    }
    return 0;
}

std::int32_t print(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    const std::int64_t K = std::int64_t{d} + 1;
    const std::int64_t G = b + (std::int64_t{c} - b) % K;
    // Bars 1 to b: the start count, followed by its gap.
    repeter(barre, std::min<std::int64_t>(a, b));
    if (b >= 1 && b <= a) {
        ecrire(ecart_groupe);
        if (G == b) {
            ecrire(ecart_groupe);
        }
    }
    // Bars b + 1 to G: the first added group, followed by its gap.
    repeter(barre, std::min<std::int64_t>(a, G) - b);
    if (G > b && G <= a) {
        ecrire(ecart_groupe);
    }
    // Past G: groups of K bars, then the bars of an unfinished group.
    const std::int64_t suite = a - G;
    if (suite > 0) {
        groupes(suite / K, K);
        repeter(barre, suite % K);
    }
    return 0;
}

}  // namespace singleheap

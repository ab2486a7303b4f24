// A whole game of multiheap in-process on the fuzzer's bytes.
#include <cstdlib>

#include "console/essai.hpp"
#include "console/lancer.hpp"
#include "multiheap/etat.hpp"
#include "multiheap/textes.hpp"
#include "terminal_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::uint32_t g = essai::graine(donnees, taille);
    essai::TerminalFuzz t(donnees, taille);
    console::brancher(t);
    multiheap::etat = multiheap::Etat{};
    multiheap::etat.gen.seed(g);
    // The program ends only as a player who quits: status 1.
    if (console::lancer(multiheap::main) != 1) {
        std::abort();
    }
    if (!t.fin_reguliere(multiheap::texte(multiheap::Texte::question_recommencer))) {
        std::abort();
    }
    for (std::int32_t h = 1; h <= multiheap::etat.N; ++h) {
        if (multiheap::etat.val[h] < 0 || multiheap::etat.val[h] > multiheap::etat.jeux[h][0]) {
            std::abort();  // a heap never goes below 0 nor above its start size
        }
    }
    return 0;
}

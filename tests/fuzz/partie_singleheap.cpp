// A whole game of singleheap in-process on the fuzzer's bytes.
#include <cstdlib>

#include "console/essai.hpp"
#include "console/lancer.hpp"
#include "singleheap/etat.hpp"
#include "singleheap/textes.hpp"
#include "terminal_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::uint32_t g = essai::graine(donnees, taille);
    essai::TerminalFuzz t(donnees, taille);
    console::brancher(t);
    singleheap::etat = singleheap::Etat{};
    singleheap::etat.gen.seed(g);
    if (console::lancer(singleheap::main) != 1) {
        std::abort();
    }
    if (!t.fin_reguliere(singleheap::texte(singleheap::Texte::question_recommencer))) {
        std::abort();
    }
    if (singleheap::etat.ntas < 0) {
        std::abort();  // no move takes more matches than the heap holds
    }
    return 0;
}

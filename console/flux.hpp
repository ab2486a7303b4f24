#pragma once

#include <cstddef>

#include "terminal.hpp"

// The state of the dialogue's streams: the terminal in place and the two buffers,
// each used by the file of its concern (terminal.cpp, sortie.cpp, entree.cpp) and
// reset by the test hooks (essai.cpp), which plug in a new stream. Neither a game
// nor a test includes it.
namespace console::flux {

// The terminal put in place of the system's; nullptr for none.
extern Terminal* branche;

constexpr std::size_t taille_tampon = 1 << 16;

// The output not written yet.
struct Sortie {
    char octets[taille_tampon];
    std::size_t rempli;
};
extern Sortie sortie;

// The input read and not taken yet: from debut to fin.
struct Entree {
    char octets[taille_tampon];
    std::size_t debut;
    std::size_t fin;
    bool epuisee;  // end of input seen: never read again
    bool entamee;  // the first bytes of the stream were read: a mark is no longer skipped
};
extern Entree entree;

}  // namespace console::flux

// The test hooks, apart from the files of the dialogue, which never call them.
#include "essai.hpp"

#include "flux.hpp"

namespace console {

// The active terminal replaced; what the output buffer holds dropped; what the
// input buffer holds dropped with an end of input forgotten: a new terminal is a
// new stream.
void brancher(Terminal& t) {
    flux::branche = &t;
    flux::sortie.rempli = 0;
    flux::entree.debut = flux::entree.fin = 0;
    flux::entree.epuisee = false;
    flux::entree.entamee = false;
}

}  // namespace console

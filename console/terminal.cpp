#include "terminal.hpp"

#include "entree.hpp"
#include "sortie.hpp"

namespace console {
namespace {

Terminal* actif = nullptr;

}  // namespace

Terminal& terminal() {
    return actif != nullptr ? *actif : terminal_systeme();
}

void brancher(Terminal& t) {
    actif = &t;
    oublier_sortie();
    oublier_entree();
}

}  // namespace console

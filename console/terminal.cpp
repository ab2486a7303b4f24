#include "terminal.hpp"

namespace console {
namespace {

Terminal* actif = nullptr;

}  // namespace

Terminal& terminal() {
    return actif != nullptr ? *actif : terminal_systeme();
}

void remplacer_terminal(Terminal& t) {
    actif = &t;
}

}  // namespace console

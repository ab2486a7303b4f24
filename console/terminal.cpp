#include "terminal.hpp"

#include "console/textes.hpp"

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

std::string_view invitation_pause() {
    return texte(Texte::invitation_pause);
}

}  // namespace console

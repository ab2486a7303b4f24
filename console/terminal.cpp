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

void Terminal::pause() {
    if (attendre_touche(invitation_pause())) {
        static_cast<void>(ecrire("\n", 1));
    }
}

}  // namespace console

/*
 * Chooses the terminal in use, the system's until another replaces it, and gives terminals their
 * default pause and locale lookup.
 */
#include "terminal.hpp"

#include <cstdlib>

#include "console/textes.hpp"
#include "essai.hpp"

namespace console {
namespace {

Terminal* actif = nullptr;

}  // namespace

Terminal& terminal() {
    return actif != nullptr ? *actif : terminal_systeme();
}

void remplacer_terminal(Terminal& t) {
    // Only the address is kept: `t` must outlive its use.
    actif = &t;
}

Locale Terminal::variables_de_locale() const {
    return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
            std::getenv("LANGUAGE")};
}

std::string_view invitation_pause() {
    return texte(Texte::invitation_pause);
}

void Terminal::pause() {
    // No newline when no key wait could begin.
    if (attendre_touche(invitation_pause())) {
        static_cast<void>(ecrire("\n", 1));
    }
}

}  // namespace console

#pragma once

#include <termios.h>

#include <string_view>

#include "console/touche.hpp"

namespace console::posix {

// Shows the invitation and waits for one key press on the terminal of standard
// input, whose settings are `avant` and whose keys are in `codage`; they are in force again when it
// returns, and at every end that a signal brings. After a stop it shows the invitation again.
void attendre_une_touche(const termios& avant, std::string_view invitation, Touche::Codage codage);

}  // namespace console::posix

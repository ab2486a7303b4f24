#pragma once

#include <termios.h>

namespace console::posix {

// Shows the invitation and waits for one key press on the terminal of standard
// input, whose settings are `avant`; they are in force again when it returns, and
// at every end that a signal brings.
void attendre_touche(const termios& avant);

}  // namespace console::posix

#pragma once

#include <string>
#include <string_view>

#include "console/touche.hpp"

// What the locale says of the character set that the terminal shows and sends:
// its name, how its keys come, and whether it is UTF-8. The text converted to it
// is conversion.hpp's.
namespace console::posix {

// The character set of the locale that LC_ALL, LC_CTYPE and LANG name ("UTF-8",
// "ISO-8859-1"...): the system's, where the locale is installed; otherwise the
// codeset part of its name, so that a terminal's set is known without its locale;
// empty when neither says.
std::string jeu_de_caracteres();

// How the keys of a character set come: one byte a character in the single-byte
// 8-bit sets, UTF-8 otherwise (ASCII, the C locale, or a set not known).
Touche::Codage codage_de(std::string_view jeu_de_caracteres);

// Whether the program's UTF-8 text goes out as it is: in UTF-8, and in a set not
// known (an empty name).
bool est_utf8(std::string_view jeu_de_caracteres);

}  // namespace console::posix

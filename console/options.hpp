#pragma once

#include <string_view>

namespace console {

// What a program says of itself on its command line.
struct Programme {
    std::string_view nom;        // the program's name, as typed
    std::string_view (*aide)();  // the lines of --help between the usage and the options
};

// Chooses the language from the locale variables (langue.hpp), at start-up only;
// then reads the arguments as GNU programs do, in order: --help prints the usage
// to standard output, --version the name and version, and either ends with 0 (1
// when the text cannot be written); any other option or word is named on standard
// error with a pointer to --help, and ends with 2. Without arguments it runs the
// game's main routine with `lancer`.
int demarrer(const Programme& programme, int argc, const char* const* argv, int (*routine)());

}  // namespace console

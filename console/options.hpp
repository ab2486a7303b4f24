#pragma once

#include <string_view>

namespace console {

// What a program says of itself on its command line.
struct Programme {
    std::string_view nom;   // the program's name, as typed
    std::string_view aide;  // the lines of --help between the usage and the options
};

// Exit statuses of the command line; a game that was played ends with 1.
constexpr int statut_aide = 0;
constexpr int statut_argument_invalide = 2;
constexpr int jouer_la_partie = -1;

// Reads the arguments as GNU programs do, in order: --help prints the usage to
// standard output, --version the name and version, and either ends with 0; any
// other option or word is named on standard error with a pointer to --help, and
// ends with 2. Without arguments, jouer_la_partie: the game runs as ever.
int options(const Programme& programme, int argc, const char* const* argv);

}  // namespace console

#pragma once

#include <string_view>

#include "terminal.hpp"

namespace console {

// What the player reads when the input ends in the middle of the dialogue.
constexpr std::string_view texte_fin_saisie = "\n \n \t FIN DE LA SAISIE : LE JEU S'ARRETE. \n";

// Runs a program's main routine and returns its exit status; at end of input it
// prints texte_fin_saisie and returns 1, as a player who quits.
int lancer(int (*routine)());

// Plugs in another terminal (a test's) and empties the input and output buffers.
void brancher(Terminal& t);

}  // namespace console

#pragma once

namespace console {

// Runs a program's main routine and returns its exit status; at end of input it
// prints the catalogue's fin_saisie and returns 1, as a player who quits.
int lancer(int (*routine)());

}  // namespace console

#pragma once

#include "terminal.hpp"

// What only tests use: a terminal of their own in place of the system's, and the
// buffers emptied for it. A game includes none of this.
namespace console {

// Plugs in another terminal (a test's) and empties the input and output buffers.
void brancher(Terminal& t);

// The three steps of brancher: the active terminal replaced, what the output
// buffer holds dropped, and what the input buffer holds dropped with an end of
// input forgotten (a new terminal is a new stream).
void remplacer_terminal(Terminal& t);
void oublier_sortie();
void oublier_entree();

}  // namespace console

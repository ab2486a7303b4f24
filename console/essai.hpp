#pragma once

#include "terminal.hpp"

// What only tests use: a terminal of their own in place of the system's, and the
// buffers emptied for it (essai.cpp). A game includes none of this.
namespace console {

// Plugs in another terminal (a test's) and empties the input and output buffers.
void brancher(Terminal& t);

}  // namespace console

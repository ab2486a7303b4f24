#pragma once

#include <cstdint>

namespace console {

// Raised when standard input ends or fails at a question; unwinds to `lancer`.
struct FinSaisie {};

// Reads one line into `ligne`: at most `capacite` characters are kept, the rest of
// the line is dropped, the line end ("\n" or "\r\n") is not kept and a NUL follows.
// False at end of input (a last line without a line end is still a line).
bool lire_ligne(char* ligne, std::int32_t capacite, std::int32_t& longueur);

// Drops what the player typed ahead, when the input is a terminal.
void reinitialiser_entree();

}  // namespace console

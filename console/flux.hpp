#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Raised when standard input ends or fails at a question; unwinds to `lancer`.
struct FinSaisie {};
// Raised when standard output is gone: nothing more can be shown.
struct SortieFermee {};

// What the player reads when the input ends in the middle of the dialogue.
constexpr std::string_view texte_fin_saisie = "\n \n \t FIN DE LA SAISIE : LE JEU S'ARRETE. \n";

// Buffered output: flushed whenever the program is about to wait for input (a read
// from the device, a key wait), so lines already read ahead cost no write.
void ecrire(std::string_view texte);
void ecrire(std::int64_t nombre);
void repeter(std::string_view motif, std::int64_t fois);
void vider();

// Reads one line into `ligne`: at most `capacite` characters are kept, the rest of
// the line is dropped, the line end ("\n" or "\r\n") is not kept and a NUL follows.
// False at end of input (a last line without a line end is still a line).
bool lire_ligne(char* ligne, std::int32_t capacite, std::int32_t& longueur);

// Drops what the player typed ahead, when the input is a terminal.
void reinitialiser_entree();

// The screen commands "pause" and "CLS".
void pause();
void cls();

// Runs a program's main routine and returns its exit status; at end of input it
// prints texte_fin_saisie and returns 1, as a player who quits.
int lancer(int (*routine)());

}  // namespace console

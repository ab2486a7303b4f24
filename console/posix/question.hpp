#pragma once

#include <csignal>
#include <cstddef>

namespace console::posix {

// How much of the line the cursor is on is kept to show a question again: a prompt
// is a line of the screen.
constexpr std::size_t taille_ligne_suivie = 256;

// The answers typed at a terminal. It keeps the line the cursor is on, which is the
// question when the program reads, and after the program's own stop (Ctrl-Z) at a
// question shows it again on a line of its own, as the key wait does with its
// invitation (the terminal itself drops the half-typed answer at the stop). A
// continue that no stop of its own preceded shows nothing.
class Questions {
  public:
    // On a terminal, catches Ctrl-Z from now on, unless SIGTSTP was ignored or
    // blocked when the program began, and counts the continues.
    explicit Questions(bool terminal);

    // Follows what goes to the screen: before each write, after a clear.
    void suivre(const char* donnees, std::size_t taille);
    void oublier_ligne();

    // Reads what was typed; 0 at the end of input.
    std::size_t lire(char* tampon, std::size_t taille);

  private:
    void remontrer_question() const;

    bool lisible_;                       // false for an input open for writing only
    bool suivies_;                       // whether the program takes the stops itself
    std::sig_atomic_t vus_ = 0;          // arrets() when the last write began
    char ligne_[taille_ligne_suivie]{};  // the start of the last line written
    std::size_t ligne_taille_ = 0;       // its length in ligne_
};

}  // namespace console::posix

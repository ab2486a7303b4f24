#pragma once

#include <cstddef>

namespace console::posix {

// How the bytes read at a key wait stand: one key press is a byte, an escape
// sequence or a UTF-8 character, and its bytes may come apart over a slow link.
class Touche {
  public:
    enum class Etat {
        aucune,       // nothing that can begin a key yet
        entiere,      // a key, all its bytes in
        echappement,  // an escape sequence begun: the rest, or Escape alone if none comes
        caractere,    // a UTF-8 character begun: the rest comes, however late
    };

    void ajouter(unsigned char octet);
    Etat etat() const { return etat_; }

  private:
    void commencer(unsigned char octet);

    Etat etat_ = Etat::aucune;
    int phase_ = 0;  // in a sequence: 0 after ESC, 1 in ESC [, 2 one final byte due
    int reste_ = 0;  // of a character: continuation bytes still due; of ESC [: bytes allowed
};

}  // namespace console::posix

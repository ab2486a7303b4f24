#pragma once

#include <cstddef>

namespace console {

// How the bytes read at a key wait stand: one key press is a byte, an escape
// sequence or, where the locale is UTF-8, a UTF-8 character, and its bytes may come
// apart over a slow link. The terminal's reports (mouse, focus, a key's release) are
// read whole and are no key.
class Touche {
  public:
    // How the locale encodes a character: in UTF-8 (and in the C locale, whose
    // terminals mostly send UTF-8), or in one byte, as ISO-8859-x, KOI8-R and the
    // CP125x sets do.
    enum class Codage { utf8, un_octet };

    enum class Etat {
        aucune,       // no key yet, and nothing begun
        entiere,      // a key, all its bytes in, and nothing begun after it
        echappement,  // an escape sequence begun: the rest, or Escape alone if none comes
        caractere,    // a UTF-8 character begun: the rest, or the lead byte alone if none comes
    };

    explicit Touche(Codage codage = Codage::utf8) : codage_(codage) {}

    void ajouter(unsigned char octet);
    // A key that the console decoded itself (a cursor or function key on Windows).
    void ajouter_touche();
    Etat etat() const;
    // How long a key wait waits for more bytes in this state, in milliseconds; -1
    // for no limit, while no key has come.
    int delai_ms() const;

  private:
    enum class EnCours { rien, echappement, caractere };

    void commencer(unsigned char octet);
    void sequence(unsigned char octet);
    void finir_csi(unsigned char final);
    void finir(bool une_touche);

    Codage codage_;
    EnCours en_cours_ = EnCours::rien;
    bool touche_vue_ = false;  // a whole key among the bytes so far
    int phase_ = 0;            // in a sequence: after ESC, in ESC [, one final due, a mouse report
    int reste_ = 0;            // bytes still due: of a UTF-8 character, or of an X10 mouse report
    static constexpr std::size_t longueur_csi = 32;  // no key or report sends a longer CSI
    char parametres_[longueur_csi] = {};             // of ESC [: the bytes before the final one
    std::size_t nombre_parametres_ = 0;
};

}  // namespace console

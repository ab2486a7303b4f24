#pragma once

#include <string>
#include <string_view>

#include "console/touche.hpp"

namespace console::posix {

// The character set of the locale that LC_ALL, LC_CTYPE and LANG name ("UTF-8",
// "ISO-8859-1"...): the system's, where the locale is installed; otherwise the
// codeset part of its name, so that a terminal's set is known without its locale;
// empty when neither says.
std::string jeu_de_la_locale();

// How the keys of a character set come: one byte a character in the single-byte
// 8-bit sets, UTF-8 otherwise (ASCII, the C locale, or a set not known).
Touche::Codage codage_de(std::string_view jeu);

// The program's text, UTF-8, as the locale's character set writes it: as it is
// where that set is UTF-8 (or not known), converted otherwise, a character that the
// set lacks written in ASCII letters (a u-umlaut as "ue", a dash as "-") or, with no
// such spelling, as "?": never as bytes of another set, nor a character cut in two.
class Conversion {
  public:
    explicit Conversion(const std::string& jeu);
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool active() const { return active_; }
    // The bytes to write for `texte`, which continues the text of the last call: a
    // character whose end has not come yet waits for the next call. ASCII text is
    // itself; anything else is converted into a buffer that the next call reuses.
    std::string_view convertir(std::string_view texte);
    // Whether convertir writes every character of `texte` in the set or in ASCII
    // letters, none of them as "?". It leaves the conversion's state as it is.
    bool sait_ecrire(std::string_view texte) const;

  private:
    void caractere(std::string_view octets, std::string& sortie);

    std::string jeu_;
    bool active_ = false;
    void* iconv_ = nullptr;  // iconv_t, from UTF-8 to the locale's set
    std::string reste_;      // the start of a character cut by the end of the last call
    std::string sortie_;     // the converted bytes of the last call; kept for its room
};

}  // namespace console::posix

#pragma once

#include <string>
#include <string_view>

namespace console::posix {

// The program's text, UTF-8, as the locale's character set writes it: as it is
// where that set is UTF-8 (or not known), converted otherwise, a character that the
// set lacks written in ASCII letters (a u-umlaut as "ue", a dash as "-") or, with no
// such spelling, as "?": never as bytes of another set, nor a character cut in two.
class Conversion {
  public:
    explicit Conversion(const std::string& jeu_de_caracteres);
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

    std::string jeu_de_caracteres_;
    bool active_ = false;
    void* iconv_ = nullptr;  // iconv_t, from UTF-8 to the locale's set
    std::string reste_;      // the start of a character cut by the end of the last call
    std::string sortie_;     // the converted bytes of the last call; kept for its room
};

}  // namespace console::posix

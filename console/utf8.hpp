#pragma once

#include <cstddef>
#include <string_view>

// The one rule by which the program tells where a UTF-8 character begins and ends:
// the bytes of a key (touche.cpp), the text converted to a locale's character set
// (posix/conversion.cpp), the text written to a Windows console, a character cut
// by the end of a write held for the next (windows/terminal.cpp), and a prompt cut
// to its buffer (controle.cpp). A byte, as RFC 3629's table has it:
//   00 to 7F          a character of its own (ASCII)
//   80 to BF          a continuation byte
//   C2 to DF          the lead byte of a character of 2 bytes
//   E0 to EF          the lead byte of a character of 3 bytes
//   F0 to F4          the lead byte of a character of 4 bytes
//   C0, C1, F5 to FF  no lead byte: C0 and C1 would only begin the overlong forms
//                     of ASCII, F5 and above code points past U+10FFFF
// A lead's second byte is not narrowed further: the overlong forms of three and
// four bytes, the surrogates and U+110000 to U+13FFFF have a character's shape
// here, as they always had on POSIX, so a key, a cut and a held end fall where
// they did.
namespace console::utf8 {

constexpr bool continuation(unsigned char octet) {
    return octet >= 0x80 && octet <= 0xbf;
}

// The bytes of the character that `tete` begins: 1 for ASCII, 2 to 4 for a lead
// byte, 0 for a byte that begins none (a continuation byte, C0, C1, F5 to FF).
constexpr std::size_t longueur(unsigned char tete) {
    if (tete < 0x80) {
        return 1;
    }
    if (tete >= 0xc2 && tete <= 0xdf) {
        return 2;
    }
    if (tete >= 0xe0 && tete <= 0xef) {
        return 3;
    }
    if (tete >= 0xf0 && tete <= 0xf4) {
        return 4;
    }
    return 0;
}

// The bytes of the whole character that `suite` (not empty) begins with; 0 for
// bytes that begin none, a lead cut short by a byte that does not continue it
// included; more than the size of `suite` for a character whose end is not in it yet.
constexpr std::size_t en_tete(std::string_view suite) {
    const std::size_t n = longueur(static_cast<unsigned char>(suite[0]));
    for (std::size_t i = 1; i < n && i < suite.size(); ++i) {
        if (!continuation(static_cast<unsigned char>(suite[i]))) {
            return 0;
        }
    }
    return n;
}

// The bytes of `texte` before its last character when that character's end is not
// in it yet (a write cut inside a character, whose rest comes with the next); all
// of them otherwise. A character has at most three bytes after its lead.
constexpr std::size_t entiers(std::string_view texte) {
    for (std::size_t i = 1; i <= 3 && i <= texte.size(); ++i) {
        const auto octet = static_cast<unsigned char>(texte[texte.size() - i]);
        if (!continuation(octet)) {
            return longueur(octet) > i ? texte.size() - i : texte.size();
        }
    }
    return texte.size();
}

// The longest start of `texte`, at most `n` bytes, that ends between two
// characters: the cut goes back over every continuation byte that it would leave
// after it, so no character is ever cut, however the bytes before stand.
constexpr std::size_t coupure(std::string_view texte, std::size_t n) {
    n = n < texte.size() ? n : texte.size();
    while (n < texte.size() && n > 0 && continuation(static_cast<unsigned char>(texte[n]))) {
        --n;
    }
    return n;
}

}  // namespace console::utf8

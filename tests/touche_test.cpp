#include "console/touche.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <utility>

#include "console/posix/locale.hpp"

namespace {

using console::Touche;
using Codage = Touche::Codage;
using Etat = Touche::Etat;

// One row of bytes and the state they must leave, checked only after the last byte. What is still
// unfinished at the end wins over a key before it: "x" then ESC gives echappement. A complete
// report changes nothing: "x" then a mouse report stays entiere, while the report alone gives
// aucune.
struct Cas {
    const char* nom;
    // A std::string lets a row build its bytes. The rows of repeated '1' pin the limit on a CSI's
    // parameters: with 31 the sequence is still awaited, with 32 it is given up and counts as
    // entiere.
    std::string octets;
    Etat attendu;
    // Rows that leave this out are read as UTF-8. The same byte can differ by it: \xe9 alone is
    // caractere in UTF-8, where it leads a 3-byte character, but entiere with un_octet.
    Codage codage = Codage::utf8;
};

// Where the bytes read so far leave a key: whole, or its rest still due.
const Cas cas[] = {
    {"nothing", "", Etat::aucune},
    {"a letter", "x", Etat::entiere},
    {"Enter", "\n", Etat::entiere},
    {"a paste", "abc", Etat::entiere},
    {"ESC alone", "\x1b", Etat::echappement},
    {"ESC [", "\x1b[", Etat::echappement},
    {"Up", "\x1b[A", Etat::entiere},
    {"F5 in part", "\x1b[15", Etat::echappement},
    {"F5", "\x1b[15~", Etat::entiere},
    {"Ctrl-Right", "\x1b[1;5C", Etat::entiere},
    {"SS3 in part", "\x1bO", Etat::echappement},
    {"SS3 Up", "\x1bOA", Etat::entiere},
    {"Linux console F1 in part", "\x1b[[", Etat::echappement},
    {"Linux console F1", "\x1b[[A", Etat::entiere},
    {"Alt-x", "\x1bx", Etat::entiere},
    {"Alt and a character in part", "\x1b\xc3", Etat::caractere},
    {"two Escapes", "\x1b\x1b", Etat::echappement},
    {"Alt-Up", "\x1b\x1b[A", Etat::entiere},
    {"e acute in part", "\xc3", Etat::caractere},
    {"e acute", "\xc3\xa9", Etat::entiere},
    {"a 3-byte character in part", "\xe2\x82", Etat::caractere},
    {"a 3-byte character", "\xe2\x82\xac", Etat::entiere},
    {"a 4-byte character in part", "\xf0\x9f\x98", Etat::caractere},
    {"a 4-byte character", "\xf0\x9f\x98\x80", Etat::entiere},
    {"a continuation byte alone", "\xa9", Etat::entiere},
    {"continuation bytes alone", "\x80\xbf\x9f", Etat::entiere},
    {"a continuation byte after a key", "x\xa9", Etat::entiere},
    {"a character cut short by a letter", "\xc3x", Etat::entiere},
    {"a character cut short by ESC", "\xc3\x1b", Etat::echappement},
    {"a key, then ESC", "x\x1b", Etat::echappement},
    {"a key, then a character begun", "x\xc3", Etat::caractere},
    {"a byte that is no UTF-8 lead", "\xff", Etat::entiere},
    // The lead bytes of utf8.hpp's rule, at both ends of each range, and those that are none.
    {"C0, no lead byte", "\xc0", Etat::entiere},
    {"C1, no lead byte", "\xc1", Etat::entiere},
    {"F5, no lead byte", "\xf5", Etat::entiere},
    {"F8, no lead byte", "\xf8", Etat::entiere},
    {"C0 and a continuation byte", "\xc0\x80", Etat::entiere},
    {"C2, a lead byte", "\xc2", Etat::caractere},
    {"DF, a lead byte", "\xdf", Etat::caractere},
    {"E0, a lead byte", "\xe0", Etat::caractere},
    {"EF, a lead byte", "\xef", Etat::caractere},
    {"F0, a lead byte", "\xf0", Etat::caractere},
    {"F4, a lead byte", "\xf4", Etat::caractere},
    {"U+10FFFF in part", "\xf4\x8f\xbf", Etat::caractere},
    {"U+10FFFF", "\xf4\x8f\xbf\xbf", Etat::entiere},
    {"a CSI cut by a control byte", "\x1b[1\n", Etat::entiere},
    {"a CSI too long for a key", "\x1b[" + std::string(40, '1'), Etat::entiere},
    {"a CSI with its longest parameters", "\x1b[" + std::string(30, '1'), Etat::echappement},
    {"a CSI with its 31 parameter bytes", "\x1b[" + std::string(31, '1'), Etat::echappement},
    {"a CSI one parameter byte past them", "\x1b[" + std::string(32, '1'), Etat::entiere},
    {"a lead byte cut by another", "\xe9\xe9", Etat::caractere},
    {"a Latin-1 e acute as UTF-8", "\xe9", Etat::caractere},
    {"a Latin-1 e acute then 2", "\xe9\x32", Etat::entiere},
    // Reports, which are no key.
    {"an X10 mouse press", "\x1b[M !!", Etat::aucune},
    {"an X10 mouse report in part", "\x1b[M !", Etat::echappement},
    {"an X10 mouse report of high bytes", "\x1b[M\xc3\xff\x1b", Etat::aucune},
    {"an X10 click", "\x1b[M !!\x1b[M#!!", Etat::aucune},
    {"an SGR mouse press", "\x1b[<0;12;5M", Etat::aucune},
    {"an SGR mouse click", "\x1b[<0;12;5M\x1b[<0;12;5m", Etat::aucune},
    {"an SGR wheel notch", "\x1b[<64;3;3M", Etat::aucune},
    {"an SGR mouse report in part", "\x1b[<0;12", Etat::echappement},
    {"a urxvt mouse press", "\x1b[32;12;5M", Etat::aucune},
    {"a focus in", "\x1b[I", Etat::aucune},
    {"a focus out", "\x1b[O", Etat::aucune},
    {"a kitty key press", "\x1b[97u", Etat::entiere},
    {"a kitty key press with its event", "\x1b[97;1:1u", Etat::entiere},
    {"a kitty key release", "\x1b[97;1:3u", Etat::aucune},
    {"a kitty Up released", "\x1b[1;1:3A", Etat::aucune},
    {"a kitty key with its shifted key 3, no modifiers", "\x1b[97:3u", Etat::entiere},
    {"a kitty key pressed and released", "\x1b[97;1:1u\x1b[97;1:3u", Etat::entiere},
    {"a key, then a mouse report", "x\x1b[<0;1;1M", Etat::entiere},
    {"a mouse report, then a key", "\x1b[<0;1;1Mx", Etat::entiere},
    {"Shift-F3, a CSI with parameters and R", "\x1b[1;2R", Etat::entiere},
    // A one-byte character set: every byte outside a sequence is a key.
    {"Latin-1 e acute", "\xe9", Etat::entiere, Codage::un_octet},
    {"Latin-1 superscript two", "\xb2", Etat::entiere, Codage::un_octet},
    {"Latin-1 section sign", "\xa7", Etat::entiere, Codage::un_octet},
    {"an 8-bit Meta a", "\xe1", Etat::entiere, Codage::un_octet},
    {"Alt and a Latin-1 letter", "\x1b\xe9", Etat::entiere, Codage::un_octet},
    {"Latin-1, ESC alone", "\x1b", Etat::echappement, Codage::un_octet},
    {"Latin-1, an SGR mouse press", "\x1b[<0;12;5M", Etat::aucune, Codage::un_octet},
};

TEST(Touche, LesOctetsDUneTouche) {
    for (const Cas& c : cas) {
        Touche touche(c.codage);
        for (const char octet : c.octets) {
            // Where char is signed, \xc3 holds -61; the cast passes on the byte's own value, 195.
            touche.ajouter(static_cast<unsigned char>(octet));
        }
        EXPECT_EQ(touche.etat(), c.attendu) << c.nom;
    }
}

// How long the wait gives the rest of a key: no limit before one, a moment after a
// whole key (30 ms, below the 33 ms between a held key's fastest repeats), and
// 400 ms for the rest of an ESC sequence or a UTF-8 character.
TEST(Touche, LeDelaiSelonCeQuiEstLu) {
    // Each std::pair deduces to const char* and int whatever the literal's length, so the list has
    // a single element type. The last row shows that a complete mouse report leaves the wait
    // without limit, as if nothing had been read.
    for (const auto& [octets, delai] :
         {std::pair{"", -1}, std::pair{"x", 30}, std::pair{"\x1b", 400}, std::pair{"\xc3", 400},
          std::pair{"\x1b[<0;1;1M", -1}}) {
        Touche touche(Codage::utf8);
        // The loop stops at the first zero byte, so a row here cannot contain one; the empty row
        // tests a Touche that was given nothing.
        for (const char* o = octets; *o != '\0'; ++o) {
            touche.ajouter(static_cast<unsigned char>(*o));
        }
        EXPECT_EQ(touche.delai_ms(), delai) << octets;
    }
}

// Spellings vary in case and hyphens, and must agree: ISO-8859-1 and iso88591 both give un_octet.
// The utf8 result also covers names that are not UTF-8, such as the empty name and the multibyte
// EUC-JP.
struct Jeu {
    const char* nom;
    Codage attendu;
};

// The character sets of locales, as the system or a locale's name spells them.
const Jeu jeux[] = {
    {"UTF-8", Codage::utf8},
    {"utf8", Codage::utf8},
    {"ANSI_X3.4-1968", Codage::utf8},
    {"", Codage::utf8},
    {"EUC-JP", Codage::utf8},
    {"ISO-8859-1", Codage::un_octet},
    {"iso88591", Codage::un_octet},
    {"ISO-8859-15", Codage::un_octet},
    {"ISO8859-5", Codage::un_octet},
    {"KOI8-R", Codage::un_octet},
    {"koi8u", Codage::un_octet},
    {"CP1252", Codage::un_octet},
    {"WINDOWS-1251", Codage::un_octet},
    {"CP850", Codage::un_octet},
};

TEST(Touche, LeCodageDUnJeuDeCaracteres) {
    for (const Jeu& j : jeux) {
        EXPECT_EQ(console::posix::codage_de(j.nom), j.attendu) << j.nom;
    }
}

// A locale that is not installed still says its character set by its name.
TEST(Touche, LeJeuDUneLocaleNonInstallee) {
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
    ::setenv("LC_ALL", "xx_YY.KOI8-R@variante", 1);
    EXPECT_EQ(console::posix::jeu_de_caracteres(), "KOI8-R");
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_CTYPE", "xx_YY", 1);
    ::setenv("LANG", "xx_YY.ISO-8859-1", 1);
    EXPECT_EQ(console::posix::jeu_de_caracteres(), "") << "LC_CTYPE comes before LANG";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(console::posix::codage_de(console::posix::jeu_de_caracteres()), Codage::utf8);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
}

}  // namespace

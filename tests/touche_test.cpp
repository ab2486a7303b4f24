#include "console/posix/touche.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::posix::Touche;
using Etat = Touche::Etat;

struct Cas {
    const char* nom;
    std::string octets;
    Etat attendu;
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
    {"a continuation byte alone", "\xa9", Etat::aucune},
    {"continuation bytes alone", "\x80\xbf\x9f", Etat::aucune},
    {"a continuation byte after a key", "x\xa9", Etat::entiere},
    {"a character cut short by a letter", "\xc3x", Etat::entiere},
    {"a character cut short by ESC", "\xc3\x1b", Etat::echappement},
    {"a key, then ESC", "x\x1b", Etat::echappement},
    {"a key, then a character begun", "x\xc3", Etat::caractere},
    {"a byte that is no UTF-8 lead", "\xff", Etat::entiere},
    {"a CSI cut by a control byte", "\x1b[1\n", Etat::entiere},
    {"a CSI too long for a key", "\x1b[" + std::string(40, '1'), Etat::entiere},
    {"a CSI with its longest parameters", "\x1b[" + std::string(30, '1'), Etat::echappement},
};

TEST(Touche, LesOctetsDUneTouche) {
    for (const Cas& c : cas) {
        Touche touche;
        for (const char octet : c.octets) {
            touche.ajouter(static_cast<unsigned char>(octet));
        }
        EXPECT_EQ(touche.etat(), c.attendu) << c.nom;
    }
}

}  // namespace

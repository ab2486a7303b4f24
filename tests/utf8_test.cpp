// The one UTF-8 rule (console/utf8.hpp), byte by byte, and the decisions of the
// paths that take it: a character at the head of a text (the conversion), a
// character cut by the end of a write (the Windows console's), a prompt's cut.
#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

namespace utf8 = console::utf8;

// Every byte, by range: the bytes of the character it begins, 0 for none, and
// whether it continues one.
struct Plage {
    unsigned debut;
    unsigned fin;
    std::size_t longueur;
    bool continuation;
};

const Plage plages[] = {
    {0x00, 0x7f, 1, false},  // ASCII
    {0x80, 0xbf, 0, true},   // continuation bytes
    {0xc0, 0xc1, 0, false},  // only overlong forms of ASCII would begin with them
    {0xc2, 0xdf, 2, false}, {0xe0, 0xef, 3, false},
    {0xf0, 0xf4, 4, false}, {0xf5, 0xff, 0, false},  // past U+10FFFF, or never in UTF-8
};

TEST(Utf8, ChaqueOctet) {
    for (unsigned octet = 0; octet <= 0xff; ++octet) {
        const Plage* p = nullptr;
        for (const Plage& q : plages) {
            p = octet >= q.debut && octet <= q.fin ? &q : p;
        }
        ASSERT_NE(p, nullptr) << octet;
        const auto o = static_cast<unsigned char>(octet);
        EXPECT_EQ(utf8::longueur(o), p->longueur) << std::hex << octet;
        EXPECT_EQ(utf8::continuation(o), p->continuation) << std::hex << octet;
    }
}

struct Texte {
    std::string octets;
    std::size_t attendu;
};

// The character at the head of a text: its bytes, 0 for none, more than the text
// holds for one whose end is still due.
const Texte en_tete[] = {
    {"a", 1},
    {"\xc3\xa9", 2},
    {"\xe2\x82\xac", 3},
    {"\xf0\x9f\x98\x80", 4},
    {"\xf4\x8f\xbf\xbf", 4},  // U+10FFFF
    {"\xc3", 2},              // due: one more byte
    {"\xf0\x9f", 4},
    {"\xc3(", 0},  // cut short by a byte that does not continue it
    {"\xe2\x82(", 0},
    {"\xa9", 0},
    {"\xc0\x80", 0},
    {"\xc1\xbf", 0},
    {"\xf5\x80\x80\x80", 0},
    {"\xf8\x88\x80\x80\x80", 0},
    {"\xff", 0},
};

TEST(Utf8, LeCaractereEnTete) {
    for (const Texte& t : en_tete) {
        EXPECT_EQ(utf8::en_tete(t.octets), t.attendu) << t.octets;
    }
}

// What a write to a Windows console sends now, the rest held for the next write:
// all but a last character whose end is still due. A byte that is no lead byte
// is never held: it waits for nothing.
const Texte entiers[] = {
    {"", 0},
    {"ab", 2},
    {"ab\xc3\xa9", 4},
    {"ab\xc3", 2},
    {"ab\xe2\x82", 2},
    {"\xf0\x9f\x98", 0},
    {"\xf0\x9f\x98\x80", 4},
    {"a\xf4\x8f\xbf", 1},
    {"ab\xc0", 3},
    {"ab\xc1", 3},
    {"ab\xf5", 3},
    {"ab\xf7\xbf", 4},
    {"\xf8\x80\x80", 3},
    {"ab\xff", 3},
    {"ab\xa9", 3},
    {"\xc3\xa9\x80", 3},
};

TEST(Utf8, LaFinTenueDUneEcritureALaConsoleWindows) {
    for (const Texte& t : entiers) {
        EXPECT_EQ(utf8::entiers(t.octets), t.attendu) << t.octets;
    }
}

// A prompt cut to at most 4 bytes: before the character that the cut would split,
// back over every continuation byte.
const Texte coupures[] = {
    {"abc", 3},
    {"abcdef", 4},
    {"abc\xc3\xa9", 3},
    {"ab\xc3\xa9z", 4},
    {"a\xe2\x82\xac", 4},
    {"ab\xe2\x82\xac", 2},
    {"\xf0\x9f\x98\x80z", 4},
    {"a\xf0\x9f\x98\x80", 1},
    {"\xc0\x80\x80\x80\x80", 0},
    {"abcd\xf5", 4},
};

TEST(Utf8, LaCoupureDUnPrompt) {
    for (const Texte& t : coupures) {
        EXPECT_EQ(utf8::coupure(t.octets, 4), t.attendu) << t.octets;
    }
}

}  // namespace

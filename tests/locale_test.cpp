// The program's UTF-8 text as the locale's character set writes it.
#include "console/posix/locale.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::posix::Conversion;

struct Cas {
    const char* jeu;
    std::vector<std::string> morceaux;  // the text, in the pieces the buffer writes
    std::string attendu;
};

const Cas cas[] = {
    {"ISO-8859-1", {"Streichh\xc3\xb6lzer"}, "Streichh\xf6lzer"},
    {"ISO-8859-1", {"Streichh\xc3", "\xb6lzer"}, "Streichh\xf6lzer"},
    {"ISO-8859-1", {"\xe2\x82", "\xac 5"}, "EUR 5"},
    {"ISO-8859-15", {"\xe2\x82\xac 5"}, "\xa4 5"},
    {"ISO-8859-1",
     {"Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x80\x93 \xe2\x80\x9eja\xe2\x80\x9c"},
     "Gr\xfc\xdf"
     "e - \"ja\""},
    {"ANSI_X3.4-1968",
     {"Streichh\xc3\xb6lzer, Gr\xc3\xbc\xc3\x9f"
      "e"},
     "Streichhoelzer, Gruesse"},
    {"ANSI_X3.4-1968", {"\xd0\x96 \xe4\xb8\xad"}, "? ?"},
    {"KOI8-R", {"\xd0\xb6"}, "\xd6"},
    {"ISO-8859-1",
     {"a\xff"
      "b\xc3(c"},
     "a?b?(c"},
    {"ISO-8859-1", {"Tas  : \n \t [1]"}, "Tas  : \n \t [1]"},
};

TEST(Conversion, LeTexteDansLeJeuDeLaLocale) {
    for (const Cas& c : cas) {
        Conversion conversion(c.jeu);
        ASSERT_TRUE(conversion.active()) << c.jeu;
        std::string sortie;
        for (const std::string& m : c.morceaux) {
            sortie += conversion.convertir(m);
        }
        EXPECT_EQ(sortie, c.attendu) << c.jeu << ": " << c.morceaux[0];
    }
}

TEST(Conversion, RienAConvertirEnUtf8) {
    for (const char* jeu : {"UTF-8", "utf8", ""}) {
        EXPECT_FALSE(Conversion(jeu).active()) << jeu;
    }
}

}  // namespace

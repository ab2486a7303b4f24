// The program's UTF-8 text as the locale's character set writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/conversion.hpp"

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
    // Bytes that begin no character (utf8.hpp): each one a "?".
    {"ISO-8859-1",
     {"a\xc0\x80"
      "b"},
     "a??b"},
    {"ISO-8859-1", {"\xc1\xbf"}, "??"},
    {"ISO-8859-1", {"\xf5\x80\x80\x80"}, "????"},
    {"ISO-8859-1", {"\xf4\x8f\xbf\xbf!"}, "?!"},  // U+10FFFF, which the set lacks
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

// Whether a text comes out whole in a set: each of its characters as itself or in
// ASCII letters, none as "?".
struct Verdict {
    const char* jeu;
    const char* texte;
    bool montrable;
};

const char cyrillique[] = "\xd0\x96\xd1\x80\xd0\xb5\xd0\xb1\xd0\xb8\xd0\xb9";  // Zhrebiy
const char allemand[] = "Streichh\xc3\xb6lzer \xc3\xbc\xc3\x84\xc3\x9f";
const char guillemets[] = "\xe2\x80\x9eja\xe2\x80\x9c";
const char tiret[] = "1 \xe2\x80\x93 3";
const char melange[] = "Tas \xe2\x80\x93 \xd0\x96";  // a dash, then a Cyrillic letter

const Verdict verdicts[] = {
    {"UTF-8", cyrillique, true},
    {"UTF-8", "\xff", true},  // written as it is: UTF-8 is the text's own set
    {"ISO-8859-1", cyrillique, false},
    {"ISO-8859-1", allemand, true},
    {"ISO-8859-1", guillemets, true},
    {"ISO-8859-1", tiret, true},
    {"ISO-8859-1", melange, false},
    {"ISO-8859-1", "a\xff", false},    // not UTF-8: a "?"
    {"ISO-8859-1", "a\xc3(c", false},  // a character cut short
    {"KOI8-R", cyrillique, true},
    {"KOI8-R", allemand, true},  // u-umlaut as "ue"
    {"KOI8-R", guillemets, true},
    {"KOI8-R", tiret, true},
    {"KOI8-R", melange, true},
    {"KOI8-R", "\xe4\xb8\xad", false},  // a Chinese character
    {"ANSI_X3.4-1968", cyrillique, false},
    {"ANSI_X3.4-1968", allemand, true},
    {"ANSI_X3.4-1968", guillemets, true},
    {"ANSI_X3.4-1968", tiret, true},
    {"ANSI_X3.4-1968", melange, false},
    {"ANSI_X3.4-1968", "Tas  : \n [1]", true},
};

TEST(Conversion, LeVerdictDitSiAucunCaractereNeSortEnPointDInterrogation) {
    for (const Verdict& v : verdicts) {
        Conversion conversion(v.jeu);
        EXPECT_EQ(conversion.sait_ecrire(v.texte), v.montrable) << v.jeu << ": " << v.texte;
        if (conversion.active()) {
            // As the conversion itself writes the text (none of them holds a "?").
            const std::string ecrit(conversion.convertir(v.texte));
            EXPECT_EQ(ecrit.find('?') == std::string::npos, v.montrable) << v.jeu << ": " << ecrit;
        }
    }
}

TEST(Conversion, RienAConvertirEnUtf8) {
    for (const char* jeu : {"UTF-8", "utf8", ""}) {
        EXPECT_FALSE(Conversion(jeu).active()) << jeu;
    }
}

}  // namespace

/*
 * Checks how console::choisir_langue picks a language from the locale variables, the platform's
 * own list and a predicate that tells which languages the output can show. Two tables hold the
 * cases, one row each. The first test lets the predicate accept every language, so only the order
 * of the candidates matters; the second makes it refuse some, so the choice must move on. No state
 * passes from one row to the next, so rows can be added or moved freely.
 */
#include "console/langue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using console::Langue;

// Also the answer expected when no candidate is usable.
constexpr Langue fr = Langue::francais;
constexpr Langue en = Langue::en;
constexpr Langue de = Langue::de;

struct Cas {
    // Printed when the row fails, the only way to tell rows apart in the report.
    const char* nom;
    console::Locale variables;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE; nullptr unset
    std::string_view systeme;   // the platform's own, colon-separated
    Langue attendue;
};

// The rows pin this order: the first non-empty one of LC_ALL, LC_MESSAGES and LANG is the locale;
// if it is C or POSIX, with or without a character set, the answer is French at once; otherwise
// the entries of LANGUAGE come first, then the locale, then the system's list. Unknown entries are
// passed over: LANGUAGE "zz:en" gives English. Only a language part of exactly two letters counts,
// in either case: "EN_us" is English, "eng_US" is not.
const Cas cas[] = {
    {"nothing set", {nullptr, nullptr, nullptr, nullptr}, "", fr},
    {"an English LANG", {nullptr, nullptr, "en_US.UTF-8", nullptr}, "", en},
    {"a French LANG", {nullptr, nullptr, "fr_FR.UTF-8", nullptr}, "", fr},
    {"a German LANG", {nullptr, nullptr, "de_DE.UTF-8", nullptr}, "", de},
    {"LANGUAGE German before an English locale",
     {nullptr, nullptr, "en_US.UTF-8", "de_AT:en"},
     "",
     de},
    {"a German browser", {nullptr, nullptr, nullptr, nullptr}, "de-CH:fr", de},
    {"LC_ALL before LANG", {"fr_FR.UTF-8", nullptr, "en_US.UTF-8", nullptr}, "", fr},
    {"LC_MESSAGES before LANG", {nullptr, "en_GB", "fr_FR", nullptr}, "", en},
    {"an empty LC_ALL is skipped", {"", nullptr, "en_US", nullptr}, "", en},
    {"C", {nullptr, nullptr, "C", nullptr}, "", fr},
    {"POSIX", {"POSIX", nullptr, "en_US", nullptr}, "", fr},
    {"C.UTF-8", {"C.UTF-8", nullptr, nullptr, nullptr}, "", fr},
    {"LANGUAGE ignored with a C locale", {"C", nullptr, nullptr, "en"}, "", fr},
    {"LANGUAGE ignored with C.UTF-8", {nullptr, nullptr, "C.UTF-8", "en_US:fr"}, "en", fr},
    {"LANGUAGE before the locale", {nullptr, nullptr, "fr_FR.UTF-8", "en_GB:fr"}, "", en},
    {"an unshipped locale with LANGUAGE=zz:en", {nullptr, nullptr, "zz_ZZ.UTF-8", "zz:en"}, "", en},
    {"an unshipped locale alone", {nullptr, nullptr, "zz_ZZ.UTF-8", nullptr}, "", fr},
    {"an empty LANGUAGE", {nullptr, nullptr, "en_US", ""}, "", en},
    {"LANGUAGE without a locale", {nullptr, nullptr, nullptr, "en"}, "", en},
    {"a modifier", {nullptr, nullptr, "en@quot", nullptr}, "", en},
    {"the system after the locale", {nullptr, nullptr, "zz_ZZ", nullptr}, "en", en},
    {"the locale before the system", {nullptr, nullptr, "fr_CA", nullptr}, "en", fr},
    {"navigator.languages", {nullptr, nullptr, nullptr, nullptr}, "zz-ZZ:en-US:fr", en},
    {"a browser's French", {nullptr, nullptr, nullptr, nullptr}, "fr-CH", fr},
    {"upper case", {nullptr, nullptr, "EN_us", nullptr}, "", en},
    {"a malformed locale", {nullptr, nullptr, "e", nullptr}, "", fr},
    {"a longer language part", {nullptr, nullptr, "eng_US", nullptr}, "", fr},
    {"empty entries", {nullptr, nullptr, nullptr, "::"}, "::", fr},
    {"punctuation only", {nullptr, nullptr, "_.@-", nullptr}, "", fr},
    {"none of the list", {nullptr, nullptr, "zz_ZZ", "zz:zy"}, "zx-ZX", fr},
};

TEST(Langue, LeChoixSuitLesRegles) {
    // With every language showable, the first known candidate wins.
    const auto toutes = [](Langue) { return true; };
    for (const Cas& c : cas) {
        EXPECT_EQ(console::choisir_langue(c.variables, c.systeme, toutes), c.attendue) << c.nom;
    }
}

// A language whose letters the output cannot show is skipped: the next candidate
// decides, French last. German and English stand here for any language, a
// non-Latin one under an ASCII or a Latin-1 output.
struct CasIllisible {
    const char* nom;
    console::Locale variables;
    std::string_view systeme;
    // French may be listed here too, to show that it is taken all the same.
    std::vector<Langue> illisibles;  // those the output cannot show
    Langue attendue;
};

// Only one locale variable is a candidate: with LC_ALL at de_DE and German refused, LANG's en_US
// is not tried and French results. Where LANGUAGE is "de:en", refusing German gives English, while
// refusing English changes nothing, since German comes first.
const CasIllisible cas_illisibles[] = {
    {"LANGUAGE alone, nothing else", {nullptr, nullptr, nullptr, "de"}, "", {de}, fr},
    {"the next entry of LANGUAGE", {nullptr, nullptr, nullptr, "de:en"}, "", {de}, en},
    {"an entry of LANGUAGE, then the locale",
     {nullptr, nullptr, "en_US.KOI8-R", "de_DE:zz"},
     "",
     {de},
     en},
    {"the locale skipped, then the system",
     {nullptr, nullptr, "de_DE.KOI8-R", nullptr},
     "en",
     {de},
     en},
    {"LC_ALL skipped, LANG not a candidate", {"de_DE", nullptr, "en_US", nullptr}, "", {de}, fr},
    {"the system's entries in turn", {nullptr, nullptr, nullptr, nullptr}, "de-CH:en-GB", {de}, en},
    {"every candidate skipped", {nullptr, nullptr, "en_GB", "de"}, "de-AT:en", {de, en}, fr},
    {"French is never skipped", {nullptr, nullptr, "en_US", "fr:en"}, "", {fr}, fr},
    {"a showable one first", {nullptr, nullptr, nullptr, "de:en"}, "", {en}, de},
    {"the C locale: French, no candidate", {"C", nullptr, nullptr, "de"}, "en", {en, de}, fr},
};

TEST(Langue, UneLangueQueLaSortieNeSaitMontrerEstSautee) {
    for (const CasIllisible& c : cas_illisibles) {
        // Showable means absent from the row's list. The capture by reference holds because the
        // predicate is used only within this turn of the loop.
        const auto montrable = [&c](Langue l) {
            return std::find(c.illisibles.begin(), c.illisibles.end(), l) == c.illisibles.end();
        };
        EXPECT_EQ(console::choisir_langue(c.variables, c.systeme, montrable), c.attendue) << c.nom;
    }
}

}  // namespace

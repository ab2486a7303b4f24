// Plural forms as each catalogue's Plural-Forms chooses them: the shipped texts
// with a count in French and English, Russian's three forms, and a test catalogue
// of three forms.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/langue.hpp"
#include "multiheap/textes.hpp"
#include "singleheap/textes.hpp"
#include "trois_formes/textes.hpp"

namespace {

using console::Langue;

struct Cas {
    Langue langue;
    std::int64_t n;
    std::size_t forme;  // the form the count takes: 0 the singular, 1 the plural
};

// Worked out by hand: French takes the singular for 0 and 1, English for 1 only.
const Cas cas[] = {
    {Langue::francais, 0, 0}, {Langue::francais, 1, 0},  {Langue::francais, 2, 1},
    {Langue::francais, 5, 1}, {Langue::francais, 21, 1}, {Langue::en, 0, 1},
    {Langue::en, 1, 0},       {Langue::en, 2, 1},        {Langue::en, 5, 1},
    {Langue::en, 21, 1},
};

class Pluriel : public testing::TestWithParam<Cas> {
  protected:
    void TearDown() override { console::fixer_langue(Langue::francais); }
};

// The form `forme` of a text in the table of its catalogue, the language's row.
template <class Texte, class Table>
std::string_view forme(const Table& textes, Langue langue, Texte t, std::size_t i) {
    return textes[static_cast<std::size_t>(langue)][static_cast<std::size_t>(t)][i];
}

TEST_P(Pluriel, LaFormeSuitLaRegleDeLaLangue) {
    const Cas& c = GetParam();
    console::fixer_langue(c.langue);
    const auto langue = static_cast<std::size_t>(c.langue);
    EXPECT_EQ(singleheap::catalogue::forme(langue, static_cast<unsigned long>(c.n)), c.forme);
    EXPECT_EQ(multiheap::catalogue::forme(langue, static_cast<unsigned long>(c.n)), c.forme);
    // Each text with a count gives that form: singleheap's count line and most a
    // move, multiheap's move of the machine.
    using S = singleheap::Texte;
    for (const S t : {S::compte_tas, S::maximum_retrait}) {
        EXPECT_EQ(singleheap::texte(t, c.n),
                  forme(singleheap::catalogue::textes, c.langue, t, c.forme))
            << static_cast<int>(t);
    }
    EXPECT_EQ(
        multiheap::texte(multiheap::Texte::coup_machine, c.n),
        forme(multiheap::catalogue::textes, c.langue, multiheap::Texte::coup_machine, c.forme));
}

INSTANTIATE_TEST_SUITE_P(Comptes, Pluriel, testing::ValuesIn(cas));

// Russian, by the rule of its shipped catalogues, worked out by hand: one (1, 21,
// 101, but not 11 nor 111), few (2 to 4, 22 to 24, but not 12 to 14), many (the rest).
TEST(Pluriel, RusseParLaRegleDeSesCatalogues) {
    struct Forme {
        unsigned long n;
        std::size_t forme;
    };
    const Forme formes[] = {{0, 2},   {1, 0},   {2, 1},   {4, 1},  {5, 2},  {11, 2},
                            {12, 2},  {14, 2},  {20, 2},  {21, 0}, {22, 1}, {25, 2},
                            {101, 0}, {111, 2}, {112, 2}, {122, 1}};
    constexpr auto russe = static_cast<std::size_t>(Langue::ru);
    const auto compte = static_cast<std::size_t>(singleheap::Texte::compte_tas);
    console::fixer_langue(Langue::ru);
    for (const Forme& f : formes) {
        EXPECT_EQ(multiheap::catalogue::forme(russe, f.n), f.forme) << f.n;
        EXPECT_EQ(singleheap::catalogue::forme(russe, f.n), f.forme) << f.n;
        EXPECT_EQ(singleheap::texte(singleheap::Texte::compte_tas, static_cast<std::int64_t>(f.n)),
                  singleheap::catalogue::textes[russe][compte][f.forme])
            << f.n;
    }
    console::fixer_langue(Langue::francais);
    // Three forms of their own, not one written three times.
    EXPECT_EQ(singleheap::catalogue::nombres_de_formes[russe][compte], 3u);
    EXPECT_NE(singleheap::catalogue::textes[russe][compte][0],
              singleheap::catalogue::textes[russe][compte][1]);
    EXPECT_NE(singleheap::catalogue::textes[russe][compte][1],
              singleheap::catalogue::textes[russe][compte][2]);
}

// Polish, by its own expression: one, few (2 to 4 but 12 to 14, and so on), many.
TEST(Pluriel, TroisFormesParLeurExpression) {
    struct Forme {
        unsigned long n;
        std::string_view texte;
    };
    const Forme formes[] = {{0, "{0} zapalek"},  {1, "{0} zapalka"},   {2, "{0} zapalki"},
                            {4, "{0} zapalki"},  {5, "{0} zapalek"},   {12, "{0} zapalek"},
                            {14, "{0} zapalek"}, {21, "{0} zapalek"},  {22, "{0} zapalki"},
                            {25, "{0} zapalek"}, {112, "{0} zapalek"}, {122, "{0} zapalki"}};
    constexpr std::size_t polonais = 1;  // the test list's only language, after French
    const auto allumettes = static_cast<std::size_t>(trois_formes::Texte::allumettes);
    for (const Forme& f : formes) {
        const std::size_t i = trois_formes::catalogue::forme(polonais, f.n);
        EXPECT_EQ(trois_formes::catalogue::textes[polonais][allumettes][i], f.texte) << f.n;
    }
    // French, the source, keeps its own rule in the same table.
    EXPECT_EQ(trois_formes::catalogue::forme(0, 1), 0u);
    EXPECT_EQ(trois_formes::catalogue::forme(0, 2), 1u);
}

}  // namespace

// Plural forms as each catalogue's Plural-Forms chooses them: the shipped texts
// with a count in French and English, and a test catalogue of three forms.
#include <gtest/gtest.h>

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
    std::string_view compte;   // singleheap's count line
    std::string_view maximum;  // singleheap's most a move
    std::string_view coup;     // multiheap's move of the machine
};

// Worked out by hand: French takes the singular for 0 and 1, English for 1 only.
const Cas cas[] = {
    {Langue::francais, 0, "{0}  allumette  :  \n \n", "{0} allumettes au maximum.",
     "{0}  allumette, a"},
    {Langue::francais, 1, "{0}  allumette  :  \n \n", "{0} allumettes au maximum.",
     "{0}  allumette, a"},
    {Langue::francais, 2, "{0}  allumettes : \n \n", "{0} allumettes au maximum.",
     "{0}  allumettes, a"},
    {Langue::francais, 5, "{0}  allumettes : \n \n", "{0} allumettes au maximum.",
     "{0}  allumettes, a"},
    {Langue::francais, 21, "{0}  allumettes : \n \n", "{0} allumettes au maximum.",
     "{0}  allumettes, a"},
    {Langue::en, 0, "{0} matches: \n \n", "at most {0} matches.", "{0} matches from"},
    {Langue::en, 1, "{0} match:  \n \n", "at most {0} match.", "{0} match from"},
    {Langue::en, 2, "{0} matches: \n \n", "at most {0} matches.", "{0} matches from"},
    {Langue::en, 5, "{0} matches: \n \n", "at most {0} matches.", "{0} matches from"},
    {Langue::en, 21, "{0} matches: \n \n", "at most {0} matches.", "{0} matches from"},
};

class Pluriel : public testing::TestWithParam<Cas> {
  protected:
    void TearDown() override { console::fixer_langue(Langue::francais); }
};

TEST_P(Pluriel, LaFormeSuitLaRegleDeLaLangue) {
    const Cas& c = GetParam();
    console::fixer_langue(c.langue);
    EXPECT_EQ(singleheap::texte(singleheap::Texte::compte_tas, c.n), c.compte);
    EXPECT_TRUE(singleheap::texte(singleheap::Texte::maximum_retrait, c.n).ends_with(c.maximum))
        << singleheap::texte(singleheap::Texte::maximum_retrait, c.n);
    EXPECT_NE(multiheap::texte(multiheap::Texte::coup_machine, c.n).find(c.coup),
              std::string_view::npos)
        << multiheap::texte(multiheap::Texte::coup_machine, c.n);
}

INSTANTIATE_TEST_SUITE_P(Comptes, Pluriel, testing::ValuesIn(cas));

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

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures_essai.hpp"
#include "multiheap/etat.hpp"
#include "multiheap/textes.hpp"
#include "terminal_scripte.hpp"
#include "textes_essai.hpp"

namespace {

using essai::transcript;
using multiheap::etat;
using multiheap::Texte;

std::string chaine(Texte t) {
    return std::string(multiheap::texte(t));
}

// Sets up heaps as a configuration would, with the start sizes as the current ones.
void poser_tas(std::initializer_list<std::int32_t> tailles) {
    etat = multiheap::Etat{};
    std::int32_t h = 0;
    for (const std::int32_t taille : tailles) {
        ++h;
        etat.val[h] = taille;
        etat.jeux[h][0] = taille;
        etat.maxval = std::max(etat.maxval, taille);
    }
    etat.N = h;
    etat.n = multiheap::chiffres(etat.maxval);
}

// A board drawn with '.' for each blank, one string a line.
std::string planche(std::initializer_list<const char*> lignes) {
    std::string s;
    for (const char* l : lignes) {
        s += l;
        s += '\n';
    }
    // The dots make leading and trailing blanks visible in the source; a real full stop cannot be
    // drawn this way.
    for (char& c : s) {
        if (c == '.') {
            c = ' ';
        }
    }
    return s;
}

struct CasBinaire {
    std::vector<std::int32_t> tailles;
    // The lowest digit comes first: 3 is {1, 1, 0} and 4 is {0, 0, 1}.
    std::vector<std::vector<std::int32_t>> rangees;  // columns 1 to n of each heap
    std::vector<std::int32_t> parites;
    // How many columns have an odd count of ones.
    std::int32_t impaires;
    // The highest odd column, or 0 if there is none: for 8 and 3 the parities are {1, 1, 0, 1}, so
    // 4.
    std::int32_t s;
};

TEST(TableBinaire, RangeesEtParites) {
    const std::vector<CasBinaire> cas = {
        {{1, 3, 5, 7}, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}}, {0, 0, 0}, 0, 0},
        {{1, 3, 5, 5}, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 0, 1}}, {0, 1, 0}, 1, 2},
        {{1, 2, 4}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}, 3, 3},
        {{8, 3}, {{0, 0, 0, 1}, {1, 1, 0, 0}}, {1, 1, 0, 1}, 3, 4},
        {{0, 0}, {{}, {}}, {}, 0, 0},
    };
    for (const CasBinaire& c : cas) {
        poser_tas({});
        for (std::size_t h = 0; h < c.tailles.size(); ++h) {
            etat.val[h + 1] = c.tailles[h];
            etat.jeux[h + 1][0] = 100 + static_cast<std::int32_t>(h);
        }
        etat.N = static_cast<std::int32_t>(c.tailles.size());
        etat.n = static_cast<std::int32_t>(c.parites.size());
        multiheap::remplissage();
        multiheap::parite();
        for (std::size_t h = 0; h < c.tailles.size(); ++h) {
            const auto& rangee = etat.jeux[h + 1];
            EXPECT_EQ(std::vector<std::int32_t>(rangee + 1, rangee + 1 + etat.n), c.rangees[h]);
            EXPECT_EQ(rangee[0], 100 + static_cast<std::int32_t>(h));
        }
        EXPECT_EQ(std::vector<std::int32_t>(etat.jeux[0] + 1, etat.jeux[0] + 1 + etat.n),
                  c.parites);
        EXPECT_EQ(etat.jeux[0][0], c.impaires);
        EXPECT_EQ(etat.s, c.s);
    }
}

// Rows are centred: counting from 0, the first match stands at column 20 plus 2 for each match the
// heap has fewer than the largest. Here 7 starts at 20, 5 at 24 and 1 at 32.
const std::string classique_modes_0_1 = planche({
    ".",
    ".",
    "....1...........................|...",
    ".",
    "....3.......................|...|...|...",
    ".",
    "....5...................|...|...|...|...|...",
    ".",
    "....7...............|...|...|...|...|...|...|...",
    ".",
});

TEST(Planche, ClassiqueEnModes0Et1) {
    for (const std::int32_t mode : {multiheap::flag_en_cours, multiheap::flag_historique}) {
        poser_tas({1, 3, 5, 7});
        etat.flag = mode;
        multiheap::remplissage();
        EXPECT_EQ(transcript(multiheap::affichage), classique_modes_0_1) << mode;
    }
}

TEST(Planche, ClassiqueAvecLAideBinaire) {
    poser_tas({1, 3, 5, 7});
    etat.flag = multiheap::flag_aide;
    etat.moins = 3;  // ignored while ntas is 0
    multiheap::remplissage();
    EXPECT_EQ(transcript(multiheap::affichage),
              planche({
                  ".",
                  ".",
                  "....1...........................|..........................1",
                  ".",
                  "....3.......................|...|...|....................1.1",
                  ".",
                  "....5...................|...|...|...|...|..............1.0.1",
                  ".",
                  "....7...............|...|...|...|...|...|...|..........1.1.1",
                  ".",
              }));
}

TEST(Planche, LeCoupMontreLaTailleApresLeCoup) {
    // The machine takes 2 from heap 4: val still holds 7, the digits already describe 5.
    poser_tas({1, 3, 5, 7});
    etat.flag = multiheap::flag_aide;
    etat.ntas = 4;
    etat.moins = 2;
    etat.val[4] = 5;
    multiheap::remplissage();
    etat.val[4] = 7;
    const std::string p = transcript(multiheap::affichage);
    const std::string rangee =
        planche({"....5...............|...|...|...|...|..................1.0.1", "."});
    ASSERT_GT(p.size(), rangee.size());
    EXPECT_EQ(p.substr(p.size() - rangee.size()), rangee);
}

TEST(Planche, TasVideEtGrandsComptes) {
    poser_tas({3, 10, 100});
    etat.val[1] = 0;
    for (const std::int32_t mode : {multiheap::flag_historique, multiheap::flag_aide}) {
        etat.flag = mode;
        multiheap::remplissage();
        const std::string p = transcript(multiheap::affichage);
        std::string vide = "    0" + std::string(15, ' ') + std::string(2 * 97, ' ');
        std::string dix = "    10" + std::string(14, ' ') + std::string(2 * 90, ' ');
        std::string cent = "    100" + std::string(14, ' ');
        for (int i = 0; i < 10; ++i) {
            dix += "|   ";
        }
        for (int i = 0; i < 100; ++i) {
            cent += "|   ";
        }
        if (mode == multiheap::flag_aide) {
            // Seven digit columns: 3 taken matches, then the centring, then 0, 10, 100 in binary.
            vide += std::string(4 * 3, ' ') + std::string(2 * 97, ' ') + "      " +
                    std::string(14, ' ');
            dix += std::string(2 * 90, ' ') + "      " + std::string(6, ' ') + " 1 0 1 0";
            cent += "      " + std::string(" 1 1 0 0 1 0 0");
        }
        EXPECT_EQ(p, " \n \n" + vide + "\n \n" + dix + "\n \n" + cent + "\n \n") << mode;
    }
}

struct CasMachine {
    std::vector<std::int32_t> tailles;
    std::int32_t dernier;
    std::uint32_t graine;
    std::int32_t ntas;
    std::int32_t njeux;
    std::optional<Texte> message;  // printed before the announcement, if any
    // False means only that the sum is not checked: from {1, 0, 0, 4} under dernier_gagne the
    // machine leaves 1 and 1, whose sum is 0 too.
    bool somme_nulle;              // the move leaves a Nim-sum of 0
};

TEST(Machine, ChoixDuCoupEtTableDeFin) {
    constexpr auto G = multiheap::dernier_gagne;
    constexpr auto P = multiheap::dernier_perd;
    const std::vector<CasMachine> cas = {
        // Nim-sum not 0: the only candidate is brought to a Nim-sum of 0.
        {{1, 3, 5, 5}, G, 1, 2, 2, {}, true},
        {{2, 2, 1}, P, 1, 3, 1, {}, true},
        // Nim-sum 0: heap drawn first (1 of 4 from state 1), then the count (1 of 1).
        {{1, 3, 5, 7}, G, 1, 1, 1, {}, false},
        // From state 1000000 the outputs 1774614471 and 1692524561 give heap 4, then 6.
        {{1, 3, 5, 7}, P, 1000000, 4, 6, {}, false},
        // The endgame table, rule by rule.
        {{1, 0, 0, 4}, G, 1, 4, 3, Texte::machine_gagne, false},
        {{1, 1, 0, 4}, G, 1, 4, 4, Texte::machine_gagne, false},
        {{1, 1, 1}, G, 1, 3, 1, Texte::machine_gagne, false},
        {{0, 1, 0, 1}, G, 1, 4, 1, Texte::joueur_gagne, false},
        {{1, 0, 0, 4}, P, 1, 4, 4, Texte::machine_gagne, false},
        {{1, 1, 0, 4}, P, 1, 4, 3, Texte::machine_gagne, false},
        {{1, 0, 0, 0}, P, 1, 1, 1, Texte::machine_perd, false},
        {{1, 1}, P, 1, 2, 1, Texte::machine_gagne, false},
    };
    for (const CasMachine& c : cas) {
        poser_tas({});
        for (std::size_t h = 0; h < c.tailles.size(); ++h) {
            etat.val[h + 1] = c.tailles[h];
            etat.jeux[h + 1][0] = std::max(c.tailles[h], 1);
        }
        etat.N = static_cast<std::int32_t>(c.tailles.size());
        etat.maxval = 7;
        etat.n = 3;
        etat.dernier = c.dernier;
        etat.flag = multiheap::flag_historique;
        etat.tour = multiheap::tour_a_la_machine;
        etat.gen.seed(c.graine);
        const std::int32_t avant = etat.val[c.ntas];
        const std::string t = transcript(multiheap::tour_machine);
        const Texte regle =
            c.dernier == multiheap::dernier_gagne ? Texte::rappel_gagnera : Texte::rappel_perdra;
        const std::string annonce = essai::avec(
            essai::en_francais(multiheap::catalogue::textes, Texte::coup_machine, c.njeux),
            {c.njeux, avant});
        EXPECT_EQ(t.substr(0, t.find(" \n \n    ")),
                  "\n " + chaine(regle) + chaine(Texte::machine_joue) + "<pause>" +
                      (c.message ? chaine(*c.message) : "") + annonce + "<pause>")
            << c.tailles.size() << " heaps, rule " << c.dernier;
        EXPECT_EQ(etat.ntas, c.ntas);
        EXPECT_EQ(etat.njeux, c.njeux);
        EXPECT_EQ(etat.val[c.ntas], avant - c.njeux);
        std::int32_t nim = 0;
        for (std::int32_t h = 1; h <= etat.N; ++h) {
            nim ^= etat.val[h];
            std::int32_t v = etat.val[h];
            for (std::int32_t j = 1; j <= etat.n; ++j, v /= 2) {
                EXPECT_EQ(etat.jeux[h][j], v % 2) << "digits of heap " << h;
            }
        }
        if (c.somme_nulle) {
            EXPECT_EQ(nim, 0);
        }
    }
}

TEST(Machine, SommeNonNulleSurDesTasDe31Chiffres) {
    // The weight of the 31st column, 2 to the 30th, is the largest that fits.
    poser_tas({2147483647, 2147483646, 5});
    etat.dernier = multiheap::dernier_gagne;
    etat.flag = multiheap::flag_historique;
    etat.gen.seed(1);
    multiheap::remplissage();
    multiheap::parite();
    multiheap::choixjeu();
    // The Nim-sum is 4; of the three candidates the draw from state 1 takes the first.
    EXPECT_EQ(etat.n, 31);
    EXPECT_EQ(etat.ntas, 1);
    EXPECT_EQ(etat.njeux, 4);
}

TEST(Machine, TirageSurUnTasImmense) {
    // Two equal heaps of the largest size: a losing position, so a random move,
    // which must name a heap and take from 1 to all of it, under any seed.
    for (const std::uint32_t graine : {1u, 2u, 12345u, 2147483646u}) {
        poser_tas({2147483647, 2147483647});
        etat.gen.seed(graine);
        multiheap::remplissage();
        multiheap::parite();
        multiheap::choixjeu();
        ASSERT_TRUE(etat.ntas == 1 || etat.ntas == 2) << graine;
        EXPECT_GE(etat.njeux, 1) << graine;
        EXPECT_LE(etat.njeux, etat.val[etat.ntas]) << graine;
    }
}

TEST(Testfin, ResultatSelonLeDernierJoueurEtLaRegle) {
    struct Cas {
        std::int32_t tour;
        std::int32_t dernier;
        Texte resultat;
    };
    constexpr auto J = multiheap::tour_au_joueur;
    constexpr auto M = multiheap::tour_a_la_machine;
    constexpr auto G = multiheap::dernier_gagne;
    constexpr auto P = multiheap::dernier_perd;
    constexpr auto gagne = Texte::resultat_gagne;
    constexpr auto perdu = Texte::resultat_perdu;
    for (const Cas& c : {Cas{M, G, gagne}, Cas{M, P, perdu}, Cas{J, G, perdu}, Cas{J, P, gagne}}) {
        poser_tas({0, 0, 0});
        etat.tour = c.tour;
        etat.dernier = c.dernier;
        etat.rejouer = multiheap::rejouer_oui;
        EXPECT_EQ(transcript(multiheap::testfin), chaine(Texte::fin_partie) + chaine(c.resultat));
        EXPECT_EQ(etat.tour, multiheap::tour_fini);
        EXPECT_EQ(etat.rejouer, multiheap::rejouer_non);
    }
    poser_tas({0, 1, 0});
    etat.tour = multiheap::tour_a_la_machine;
    etat.rejouer = multiheap::rejouer_oui;
    EXPECT_EQ(transcript(multiheap::testfin), "");
    EXPECT_EQ(etat.tour, multiheap::tour_a_la_machine);
    EXPECT_EQ(etat.rejouer, multiheap::rejouer_oui);
}

// This also defines the `partie` that the Dialogue tests below call, so it must stay above them.
ESSAIS_DES_SCRIPTS("multiheap", etat, multiheap::main, "machine_en")

// The seeds that the generator takes for 1 (0, and those equal to 1 or 0 modulo
// 2^31 - 1) play the very game that the transcript holds for the seed 1.
TEST(Graine, LesGrainesPriseesPour1JouentLaPartieDe1) {
    const std::string script = essai::fixture("multiheap/recommencer.entree");
    const std::string attendu = essai::fixture("multiheap/recommencer.sortie");
    // Modulo 2147483647, the second and the fourth of these are 0 and the third is 1.
    for (const std::uint32_t graine : {0u, 2147483647u, 2147483648u, 4294967294u}) {
        EXPECT_EQ(essai::partie(etat, multiheap::main, script, graine).transcript, attendu)
            << graine;
    }
    // The game does depend on its seed: another one plays another game.
    EXPECT_NE(essai::partie(etat, multiheap::main, script, 2).transcript, attendu);
}

TEST(Dialogue, RecommencerAvecMoinsDeTasNeGardeRienDesAnciens) {
    // Five heaps, then a restart with two: heaps 3 to 50 hold nothing afterwards.
    const essai::Partie p = partie(essai::fixture("multiheap/recommencer.entree"));
    EXPECT_EQ(p.statut, 1);
    EXPECT_EQ(etat.N, 2);
    for (std::int32_t h = 3; h <= multiheap::N_max; ++h) {
        EXPECT_EQ(etat.val[h], 0) << h;
        EXPECT_EQ(etat.jeux[h][0], 0) << h;
    }
}

TEST(Dialogue, PlusDe50TasRameneLaQuestion) {
    const essai::Partie p = partie("1\n2\n51\n1\n1\n1\n1\n0\n0\n0\n");
    const std::string q = chaine(Texte::question_paquets);
    const auto premiere = p.transcript.find(q);
    ASSERT_NE(premiere, std::string::npos);
    EXPECT_EQ(p.transcript.substr(premiere + q.size(), q.size()), q);
    EXPECT_EQ(etat.N, 1);
    // The input ending while the question comes back leaves no count of 51 behind.
    partie("1\n2\n51\n");
    EXPECT_EQ(etat.N, 0);
    // 50, the most the record holds, is taken at once.
    std::string cinquante = "1\n2\n50\n";
    for (std::int32_t h = 1; h <= multiheap::N_max; ++h) {
        cinquante += "1\n";
    }
    const std::string t = partie(cinquante).transcript;
    ASSERT_NE(t.find(q), std::string::npos);
    EXPECT_EQ(t.find(q, t.find(q) + 1), std::string::npos);
    EXPECT_EQ(etat.N, multiheap::N_max);
}

}  // namespace

namespace {

// Whether the side to move wins from heaps `t` with perfect play, by search.
bool gagnante(std::vector<std::int32_t> t, std::int32_t dernier,
              std::map<std::vector<std::int32_t>, bool>& vus) {
    // The order of the heaps does not matter, so sorting lets {4, 0, 1} and {0, 1, 4} share one
    // entry. `t` is a copy, and the caller's heaps stay as they are.
    std::sort(t.begin(), t.end());
    if (std::all_of(t.begin(), t.end(), [](std::int32_t v) { return v == 0; })) {
        return dernier == multiheap::dernier_perd;  // the other side took the last match
    }
    if (const auto it = vus.find(t); it != vus.end()) {
        return it->second;
    }
    bool gagne = false;
    for (std::size_t h = 0; h < t.size() && !gagne; ++h) {
        for (std::int32_t pris = 1; pris <= t[h] && !gagne; ++pris) {
            auto suite = t;
            suite[h] -= pris;
            // A position wins if some move leaves the other side a losing one; both loops stop at
            // the first such move. Each call has fewer matches than its caller, so the recursion
            // ends.
            gagne = !gagnante(suite, dernier, vus);
        }
    }
    return vus[t] = gagne;
}

TEST(Machine, NeManqueJamaisUnePositionGagnante) {
    // Every position of four heaps of at most 7 matches, under both rules.
    for (const std::int32_t dernier : {multiheap::dernier_gagne, multiheap::dernier_perd}) {
        std::map<std::vector<std::int32_t>, bool> vus;
        for (std::int32_t code = 1; code < 8 * 8 * 8 * 8; ++code) {
            const std::vector<std::int32_t> t = {code % 8, code / 8 % 8, code / 64 % 8, code / 512};
            if (!gagnante(t, dernier, vus)) {
                continue;
            }
            poser_tas({7, 7, 7, 7});
            for (std::int32_t h = 1; h <= 4; ++h) {
                etat.val[h] = t[h - 1];
            }
            etat.dernier = dernier;
            etat.flag = multiheap::flag_historique;
            etat.tour = multiheap::tour_a_la_machine;
            etat.gen.seed(static_cast<std::uint32_t>(code));
            transcript(multiheap::tour_machine);
            const std::vector<std::int32_t> apres(etat.val + 1, etat.val + 5);
            EXPECT_FALSE(gagnante(apres, dernier, vus))
                << "rule " << dernier << ": " << t[0] << t[1] << t[2] << t[3] << " to " << apres[0]
                << apres[1] << apres[2] << apres[3];
        }
    }
}

}  // namespace

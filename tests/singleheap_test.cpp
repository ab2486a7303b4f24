#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixtures_essai.hpp"
#include "singleheap/etat.hpp"
#include "singleheap/textes.hpp"
#include "terminal_scripte.hpp"
#include "textes_essai.hpp"

namespace {

using essai::avec;
using essai::transcript;
using singleheap::etat;
using singleheap::Texte;

std::string chaine(Texte t) {
    return std::string(singleheap::texte(t));
}

// A text with a count: its French form for `n`, and `n` in it.
std::string chaine(Texte t, std::int32_t n) {
    return avec(essai::en_francais(singleheap::catalogue::textes, t, n), {n});
}

// Short names of the codes, for the tables of cases.
constexpr auto G = singleheap::dernier_gagne;
constexpr auto P = singleheap::dernier_perd;
constexpr auto F = singleheap::tour_fini;
constexpr auto J = singleheap::tour_au_joueur;
constexpr auto M = singleheap::tour_a_la_machine;

void jeu(std::int32_t N, std::int32_t n, std::int32_t jmax, std::int32_t ntas,
         std::int32_t dernier = singleheap::dernier_gagne,
         std::int32_t flag = singleheap::flag_aide) {
    etat = singleheap::Etat{};
    etat.N = N;
    etat.n = n;
    etat.jmax = jmax;
    etat.ntas = ntas;
    etat.dernier = dernier;
    etat.flag = flag;
}

std::string fois(const std::string& motif, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += motif;
    }
    return s;
}

const std::string barre = "|  ";
const std::string gap = "   ";

TEST(Configuration, NombresPersonnalises) {
    struct Cas {
        const char* script;
        std::int32_t N, n, jmax;
        int questions_fin;  // times the end question was shown
        bool ajout;         // the maximum question is the adding one
    };
    const std::vector<Cas> cas = {
        {"10\n8\n7\n3\n", 10, 7, 3, 2, false},
        {"0\n0\n2\n3\n5\n", 0, 3, 5, 3, true},
        {"20\n5\n3\n", 20, 5, 3, 1, false},
        {"2\n5\n10\n", 2, 5, 10, 1, true},
        // An adding game may not pass 2147483647: n - 1 + jmax must fit.
        {"0\n2147483647\n2\n1\n", 0, 2147483647, 1, 1, true},
        {"2147483647\n1\n2147483647\n", 2147483647, 1, 2147483647, 1, false},
    };
    const std::string fin = chaine(Texte::question_fin);
    const std::string maxi_ajout = chaine(Texte::question_max_ajout);
    const std::string maxi_retrait = chaine(Texte::question_max_retrait);
    for (const Cas& c : cas) {
        jeu(0, 0, 0, 0);
        const std::string t = transcript(singleheap::config, c.script);
        EXPECT_EQ(etat.N, c.N) << c.script;
        EXPECT_EQ(etat.n, c.n) << c.script;
        EXPECT_EQ(etat.jmax, c.jmax) << c.script;
        EXPECT_EQ(etat.ntas, c.N) << c.script;
        int vues = 0;
        for (auto p = t.find(fin); p != std::string::npos; p = t.find(fin, p + 1)) {
            ++vues;
        }
        EXPECT_EQ(vues, c.questions_fin) << c.script;
        EXPECT_NE(t.find(c.ajout ? maxi_ajout : maxi_retrait), std::string::npos) << c.script;
    }
}

// The board's first line, the heap's count: what affichage writes before the bars.
std::string ligne_compte(std::int32_t ntas) {
    return " \n \n    " + chaine(Texte::compte_tas, ntas);
}

TEST(Affichage, LigneDuCompteEtBarresSimples) {
    struct Cas {
        std::int32_t ntas;
        std::string barres;  // what follows the count
    };
    const std::string dix = fois(barre, 10);
    const std::string marge = "               ";
    const std::string rangee = dix + "       " + dix + "\n \n" + marge;
    const std::vector<Cas> cas = {
        {0, marge},
        {1, marge + "|  "},
        {2, marge + "|  |  "},
        {10, marge + dix + "       "},
        {20, marge + rangee},
        {21, marge + rangee + barre},
        {45, marge + rangee + rangee + fois(barre, 5)},
    };
    for (const Cas& c : cas) {
        // Mode 2 with no rule chosen yet still gives the simple display.
        jeu(50, 1, 3, c.ntas, singleheap::dernier_non_choisi, singleheap::flag_aide);
        EXPECT_EQ(transcript(singleheap::affichage), ligne_compte(c.ntas) + c.barres) << c.ntas;
        jeu(50, 1, 3, c.ntas, singleheap::dernier_gagne, singleheap::flag_historique);
        EXPECT_EQ(transcript(singleheap::affichage), ligne_compte(c.ntas) + c.barres) << c.ntas;
    }
}

TEST(Affichage, AideDUnJeuQuiRetire) {
    struct Cas {
        std::int32_t N, n, jmax, ntas, dernier;
        std::string attendu;
    };
    const std::string et = chaine(Texte::aide_et);
    const std::string groupe = fois(barre, 4) + gap;
    const std::string saut = " \n \n                ";
    const std::vector<Cas> cas = {
        {16, 1, 3, 16, G,
         "       4 = 3 + 1" + et + "16 = ( 1 - 1 )   + 4 X 4 + 0" + saut + gap + fois(groupe, 4) +
             gap},
        {16, 1, 3, 15, G,
         "       4 = 3 + 1" + et + "15 = ( 1 - 1 )   + 3 X 4 + 3" + saut + gap + fois(groupe, 3) +
             fois(barre, 3) + gap},
        {16, 1, 3, 16, P,
         "       4 = 3 + 1" + et + "16 = 1 + 3 X 4 + 3" + saut + barre + gap + fois(groupe, 3) +
             fois(barre, 3)},
        {20, 5, 3, 11, G,
         "       4 = 3 + 1" + et + "11 = ( 5 - 1 )   + 1 X 4 + 3" + saut + fois(barre, 4) + gap +
             groupe + fois(barre, 3) + gap},
        // A move past the end: the numbers go to 0 or below and only the first group is drawn.
        {20, 5, 3, 3, G,
         "       4 = 3 + 1" + et + "3 = ( 5 - 1 )   + 0 X 4 + -1" + saut + fois(barre, 3) + gap +
             gap},
        {20, 5, 3, 0, P, "       4 = 3 + 1" + et + "0 = 5 + -1 X 4 + -1" + saut + gap},
        {20, 5, 3, 4, P,
         "       4 = 3 + 1" + et + "4 = 5 + 0 X 4 + -1" + saut + fois(barre, 4) + gap},
    };
    for (const Cas& c : cas) {
        jeu(c.N, c.n, c.jmax, c.ntas, c.dernier);
        EXPECT_EQ(transcript(singleheap::affichage), ligne_compte(c.ntas) + c.attendu)
            << c.ntas << " rule " << c.dernier;
    }
}

TEST(Affichage, AideDUnJeuQuiAjoute) {
    struct Cas {
        std::int32_t N, n, jmax, ntas, dernier;
        std::string attendu;
    };
    const std::string et = chaine(Texte::aide_et);
    const std::string a_la_fin = chaine(Texte::aide_a_la_fin);
    const std::string fin = " \n \n " + chaine(Texte::aide_en_cours);
    const std::vector<Cas> cas = {
        {2, 12, 3, 2, G,
         "     4 = 3 + 1" + et + "12 - 2   =  2  +  2 X 4 \n \n " + a_la_fin + fois(barre, 2) +
             gap + fois(barre, 2) + gap + fois(barre, 4) + gap + fois(barre, 4) + gap + fin +
             fois(barre, 2) + gap},
        {2, 12, 3, 7, G,
         "     4 = 3 + 1" + et + "12 - 7   =  1  +  1 X 4 \n \n " + a_la_fin + fois(barre, 2) +
             gap + fois(barre, 2) + gap + fois(barre, 4) + gap + fois(barre, 4) + gap + fin +
             fois(barre, 2) + gap + fois(barre, 2) + gap + fois(barre, 3)},
        {0, 10, 3, 0, P,
         "     4 = 3 + 1" + et + "10  -  0  =  1  +  2 X 4  +  1  \n \n " + a_la_fin + barre + gap +
             fois(barre, 4) + gap + fois(barre, 4) + gap + barre + fin},
        // Start 1, target 4 with jmax 2: (4 - 1) % 3 is 0, so bar 1 is followed by both gaps.
        {1, 4, 2, 2, G,
         "     3 = 2 + 1" + et + "4 - 2   =  2  +  0 X 3 \n \n " + a_la_fin + barre + gap + gap +
             fois(barre, 3) + gap + fin + barre + gap + gap + barre},
        // Groups of 1000 bars, drawn from one block of them.
        {0, 2002, 999, 0, G,
         "     1000 = 999 + 1" + et + "2002 - 0   =  2  +  2 X 1000 \n \n " + a_la_fin +
             fois(barre, 2) + gap + fois(barre, 1000) + gap + fois(barre, 1000) + gap + fin},
        // Past the end of an adding game.
        {0, 3, 5, 7, G,
         "     6 = 5 + 1" + et + "3 - 7   =  -4  +  0 X 6 \n \n " + a_la_fin + fois(barre, 3) +
             gap + fin + fois(barre, 3) + gap + fois(barre, 4)},
    };
    for (const Cas& c : cas) {
        jeu(c.N, c.n, c.jmax, c.ntas, c.dernier);
        EXPECT_EQ(transcript(singleheap::affichage), ligne_compte(c.ntas) + c.attendu)
            << c.N << " to " << c.n << " at " << c.ntas << " rule " << c.dernier;
    }
}

TEST(Affichage, AideAuxLimitesDes32Bits) {
    // jmax + 1 and the differences do not fit in 32 bits; the text still reads them right.
    jeu(0, 3, 2147483647, 0, singleheap::dernier_gagne);
    const std::string t = transcript(singleheap::affichage);
    const std::string et = chaine(Texte::aide_et);
    EXPECT_NE(t.find("2147483648 = 2147483647 + 1" + et + "3 - 0   =  3  +  0 X 2147483648"),
              std::string::npos);
    jeu(2147483647, 1, 2147483647, 2147483647, singleheap::dernier_perd, singleheap::flag_aide);
    singleheap::choixjeu();
    EXPECT_EQ(etat.njeux, 2147483646);
}

struct CasMachine {
    std::int32_t N, n, jmax, ntas, dernier;
    std::uint32_t graine;
    std::int32_t njeux;
};

TEST(Machine, ResteModuloJmaxPlusUn) {
    // From state 1 the first draw of 1 to 3 is 1; from state 1000000 it is 3.
    const std::vector<CasMachine> cas = {
        {16, 1, 3, 16, G, 1, 1},      {16, 1, 3, 16, G, 1000000, 3}, {16, 1, 3, 15, G, 1, 3},
        {16, 1, 3, 6, G, 1, 2},       {16, 1, 3, 1, G, 1, 1},        {16, 1, 3, 16, P, 1, 3},
        {16, 1, 3, 5, P, 1000000, 3}, {16, 1, 3, 2, P, 1, 1},        {16, 1, 3, 1, P, 1000000, 1},
        {20, 5, 3, 9, G, 1, 1},       {0, 10, 3, 0, G, 1, 2},        {0, 10, 3, 6, G, 1000000, 3},
        {0, 10, 3, 8, G, 1, 2},       {0, 10, 3, 0, P, 1, 1},        {0, 10, 3, 9, P, 1000000, 3},
    };
    for (const CasMachine& c : cas) {
        jeu(c.N, c.n, c.jmax, c.ntas, c.dernier);
        etat.gen.seed(c.graine);
        singleheap::choixjeu();
        EXPECT_EQ(etat.njeux, c.njeux) << c.N << " to " << c.n << " at " << c.ntas;
    }
}

TEST(Annonce, AppliqueLeCoupEtTesteLaFin) {
    struct Cas {
        std::int32_t N, n, ntas, njeux, tour, dernier;
        Texte coup;                     // the announcement, of njeux matches
        std::int32_t apres;             // the count after the move
        std::optional<Texte> resultat;  // none while the game goes on
        std::int32_t tour_apres;
    };
    const std::vector<Cas> cas = {
        {16, 1, 16, 3, J, G, Texte::coup_joueur_retrait, 13, {}, M},
        {16, 1, 2, 2, J, G, Texte::coup_joueur_retrait, 0, Texte::joueur_gagne, F},
        {16, 1, 1, 1, M, P, Texte::coup_machine_retrait, 0, Texte::machine_perd, F},
        // Past the end count: 6 less 3 ends the game as 6 less 2 would.
        {20, 5, 6, 3, J, P, Texte::coup_joueur_retrait, 3, Texte::joueur_perd, F},
        {20, 5, 6, 1, M, G, Texte::coup_machine_retrait, 5, {}, J},
        {0, 10, 8, 2, M, G, Texte::coup_machine_ajout, 10, Texte::machine_gagne, F},
        {0, 10, 9, 3, M, P, Texte::coup_machine_ajout, 12, Texte::machine_perd, F},
        {0, 10, 8, 1, J, G, Texte::coup_joueur_ajout, 9, {}, M},
    };
    for (const Cas& c : cas) {
        for (const std::int32_t mode : {singleheap::flag_en_cours, singleheap::flag_historique}) {
            jeu(c.N, c.n, 3, c.ntas, c.dernier, mode);
            etat.njeux = c.njeux;
            etat.tour = c.tour;
            etat.rejouer = singleheap::rejouer_premiere;
            etat.debut = singleheap::debut_introduction;
            const std::string t = transcript(singleheap::annonce);
            const std::string commandes =
                mode == singleheap::flag_en_cours ? "<pause><CLS>" : "<pause>";
            EXPECT_EQ(t.substr(0, t.find(" \n \n    ")), chaine(c.coup, c.njeux) + commandes)
                << c.ntas;
            EXPECT_EQ(etat.ntas, c.apres);
            EXPECT_EQ(etat.tour, c.tour_apres);
            if (!c.resultat) {
                EXPECT_EQ(t.find(chaine(Texte::fin_partie)), std::string::npos);
                EXPECT_EQ(etat.rejouer, singleheap::rejouer_premiere);
            } else {
                const std::string fin = chaine(Texte::fin_partie) + chaine(*c.resultat);
                ASSERT_GE(t.size(), fin.size());
                EXPECT_EQ(t.substr(t.size() - fin.size()), fin);
                EXPECT_EQ(etat.rejouer, singleheap::rejouer_non);
                EXPECT_EQ(etat.debut, singleheap::debut_rejeu);
            }
        }
    }
}

ESSAIS_DES_SCRIPTS("singleheap", etat, singleheap::main, "effacement_en")

TEST(Dialogue, UnCoupRefuseRameneLaQuestion) {
    struct Cas {
        const char* script;
        std::string apres;  // what follows the question asked again
    };
    const std::vector<Cas> cas = {
        // Classic game, the player first: 4 is above the maximum of 3; 0 then stops.
        {"1\n1\n1\n1\n4\n0\n0\n0\n", chaine(Texte::interruption)},
        // From 4 down to 1, 10 at most a move: 5 is within the maximum but more than
        // the heap holds; 4, the whole heap, is taken.
        {"1\n2\n4\n1\n10\n1\n1\n5\n4\n0\n0\n", chaine(Texte::coup_joueur_retrait, 4)},
    };
    const std::string q = chaine(Texte::question_retrait);
    for (const Cas& c : cas) {
        const essai::Partie p = partie(c.script);
        const auto premiere = p.transcript.find(q);
        ASSERT_NE(premiere, std::string::npos) << c.script;
        EXPECT_EQ(p.transcript.substr(premiere + q.size(), q.size() + c.apres.size()), q + c.apres)
            << c.script;
        EXPECT_EQ(p.statut, 1) << c.script;
    }
}

}  // namespace

namespace {

// The games of a table of losing counts, worked out by hand from the rules: the
// side to move from one of them loses whatever it plays; from any other count of
// the range, the machine's move must leave one of them, or end the game where
// ending it wins.
struct Perdantes {
    std::int32_t N, n, jmax, dernier;
    std::int32_t bas, haut;               // the counts the table covers
    std::vector<std::int32_t> perdantes;  // the losing ones among them
};

TEST(Machine, NeManqueJamaisUnePositionGagnante) {
    const std::vector<Perdantes> tables = {
        // Taking from 12 down to the last match, 3 at most: 4, 8 and 12 lose when the
        // last match wins; 1, 5 and 9 when it loses.
        {12, 1, 3, G, 1, 12, {4, 8, 12}},
        {12, 1, 3, P, 1, 12, {1, 5, 9}},
        // Down below 7, 2 at most: from 7 or 8 a move ends the game.
        {16, 7, 2, G, 7, 16, {9, 12, 15}},
        {16, 7, 2, P, 7, 16, {7, 10, 13, 16}},
        // Adding from 0 up to 25, 4 at most: from 21 a move reaches the end.
        {0, 25, 4, G, 0, 24, {0, 5, 10, 15, 20}},
        {0, 25, 4, P, 0, 24, {4, 9, 14, 19, 24}},
    };
    for (const Perdantes& j : tables) {
        const bool retire = j.N > j.n;
        for (std::int32_t compte = j.bas; compte <= j.haut; ++compte) {
            const bool perdante =
                std::find(j.perdantes.begin(), j.perdantes.end(), compte) != j.perdantes.end();
            if (perdante) {
                continue;  // nothing to win from there
            }
            jeu(j.N, j.n, j.jmax, compte, j.dernier, singleheap::flag_historique);
            etat.gen.seed(static_cast<std::uint32_t>(compte));
            singleheap::choixjeu();
            const std::int32_t suite = retire ? compte - etat.njeux : compte + etat.njeux;
            const bool fin = retire ? suite < j.n : suite >= j.n;
            const bool laisse_perdante =
                std::find(j.perdantes.begin(), j.perdantes.end(), suite) != j.perdantes.end();
            EXPECT_TRUE(etat.njeux >= 1 && etat.njeux <= j.jmax &&
                        (fin ? j.dernier == G : laisse_perdante))
                << j.N << " to " << j.n << ", max " << j.jmax << ", rule " << j.dernier << ": from "
                << compte << " the machine plays " << etat.njeux;
        }
    }
}

}  // namespace

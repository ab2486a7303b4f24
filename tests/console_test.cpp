#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/controle.hpp"
#include "console/dialogue.hpp"
#include "console/entree.hpp"
#include "console/essai.hpp"
#include "console/hasard.hpp"
#include "console/lancer.hpp"
#include "console/langue.hpp"
#include "console/options.hpp"
#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "console/textes.hpp"
#include "terminal_scripte.hpp"

namespace {

// The core's own record: this program puts none of its own in place.
console::Dialogue& enregistrement = console::dialogue();

using essai::TerminalScripte;

constexpr char prompt[] = "Q? ";

struct Reponse {
    std::string transcript;
    bool fin_saisie;
};

// Asks one question on a scripted input and reports what was written.
Reponse poser(TerminalScripte& t, std::int32_t type, std::int32_t xn = console::xn_accepte_zero) {
    console::brancher(t);
    enregistrement = console::Dialogue{};
    enregistrement.xn = xn;
    bool fin = false;
    try {
        console::controle(type, prompt);
    } catch (const console::FinSaisie&) {
        fin = true;
    }
    console::vider();
    return {t.transcript, fin};
}

std::string prompts(int fois) {
    std::string s;
    for (int i = 0; i < fois; ++i) {
        s += prompt;
    }
    return s;
}

struct CasNombre {
    const char* ligne;
    bool accepte;
    std::int32_t valeur;
};

class Nombre : public testing::TestWithParam<CasNombre> {};

TEST_P(Nombre, EstJugeSurLaLigneEntiere) {
    const CasNombre& cas = GetParam();
    // A refused line is followed by "5", so the prompt shows twice and 5 is the answer.
    TerminalScripte t(std::string(cas.ligne) + "\n5\n");
    const Reponse r = poser(t, console::type_nombre);
    ASSERT_FALSE(r.fin_saisie);
    EXPECT_EQ(r.transcript, prompts(cas.accepte ? 1 : 2));
    EXPECT_EQ(enregistrement.valeur0, cas.accepte ? cas.valeur : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Lignes, Nombre,
    testing::Values(CasNombre{"7", true, 7}, CasNombre{"+7", true, 7}, CasNombre{"+70", true, 70},
                    CasNombre{"+12", true, 12}, CasNombre{"10", true, 10},
                    CasNombre{"100", true, 100}, CasNombre{"0", true, 0},
                    CasNombre{"2147483647", true, 2147483647},
                    CasNombre{"+2147483647", true, 2147483647}, CasNombre{"00", false, 0},
                    CasNombre{"05", false, 0}, CasNombre{"+", false, 0}, CasNombre{"+0", false, 0},
                    CasNombre{"+05", false, 0}, CasNombre{"++5", false, 0},
                    CasNombre{"-3", false, 0}, CasNombre{"3-", false, 0},
                    CasNombre{"1+2", false, 0}, CasNombre{"12a", false, 0},
                    CasNombre{" 5", false, 0}, CasNombre{"5 ", false, 0}, CasNombre{"", false, 0},
                    CasNombre{"2147483648", false, 0}, CasNombre{"99999999999", false, 0},
                    CasNombre{"123456789012345678901234567890", false, 0},
                    CasNombre{"5\r\r", false, 0}, CasNombre{"\r5", false, 0}));

TEST(Nombre, ZeroRefuseQuandXnVaut1) {
    TerminalScripte t("0\n4\n");
    const Reponse r = poser(t, console::type_nombre, console::xn_refuse_zero);
    EXPECT_EQ(r.transcript, prompts(2));
    EXPECT_EQ(enregistrement.valeur0, 4);
}

struct CasChoix {
    std::int32_t type;
    const char* ligne;
    bool accepte;
};

class Choix : public testing::TestWithParam<CasChoix> {};

TEST_P(Choix, ExigeUnSeulCaractereDuType) {
    const CasChoix& cas = GetParam();
    // Every type accepts "1", which follows a refused line.
    TerminalScripte t(std::string(cas.ligne) + "\n1\n");
    const Reponse r = poser(t, cas.type);
    ASSERT_FALSE(r.fin_saisie);
    EXPECT_EQ(r.transcript, prompts(cas.accepte ? 1 : 2));
    EXPECT_EQ(enregistrement.valeur2, cas.accepte ? cas.ligne[0] - '0' : 1);
}

constexpr std::int32_t ON = console::type_oui_non;
constexpr std::int32_t UD = console::type_un_deux;
constexpr std::int32_t ZD = console::type_zero_deux;

INSTANTIATE_TEST_SUITE_P(Lignes, Choix,
                         testing::Values(CasChoix{ON, "1", true}, CasChoix{ON, "0", true},
                                         CasChoix{ON, "2", false}, CasChoix{ON, "01", false},
                                         CasChoix{ON, " 1", false}, CasChoix{ON, "1 ", false},
                                         CasChoix{ON, "", false}, CasChoix{UD, "2", true},
                                         CasChoix{UD, "1", true}, CasChoix{UD, "0", false},
                                         CasChoix{ZD, "2", true}, CasChoix{ZD, "0", true},
                                         CasChoix{ZD, "3", false}, CasChoix{ZD, "+1", false}));

TEST(Controle, UnTypeInconnuNeLitRienNiNEcrit) {
    // No caller asks it; the reader still answers any other type without reading.
    constexpr std::int32_t type_inconnu = console::type_zero_deux + 2;
    static_assert(type_inconnu != console::type_oui_non && type_inconnu != console::type_un_deux &&
                  type_inconnu != console::type_nombre);
    TerminalScripte t("1\n");
    const Reponse r = poser(t, type_inconnu);
    EXPECT_EQ(r.transcript, "");
    EXPECT_EQ(t.lectures, 0u);
    EXPECT_EQ(console::controle(type_inconnu, prompt), 0);  // as for every type
}

TEST(Controle, UneLigneLongueEstJugeeSurSes200PremiersCaracteres) {
    // 300 digits: the first 200 form a number far beyond 32 bits, so it is refused.
    TerminalScripte t(std::string(300, '1') + "\n" + "3" + std::string(299, 'x') + "\n" + "8\n");
    Reponse r = poser(t, console::type_nombre);
    EXPECT_EQ(r.transcript, prompts(3));
    EXPECT_EQ(enregistrement.valeur0, 8);
    // A choice line of 201 characters and more is not one character long.
    TerminalScripte choix("1" + std::string(250, ' ') + "\n0\n");
    r = poser(choix, console::type_oui_non);
    EXPECT_EQ(r.transcript, prompts(2));
    EXPECT_EQ(enregistrement.valeur2, 0);
}

TEST(Controle, UneLigneDePlusieursMegaoctetsNeResteQuePour200Caracteres) {
    // Read in small pieces so that the line crosses many buffer refills.
    TerminalScripte t(std::string(5'000'000, '7') + "\n42\n", false, 4096);
    const Reponse r = poser(t, console::type_nombre);
    EXPECT_EQ(r.transcript, prompts(2));
    EXPECT_EQ(enregistrement.valeur0, 42);
    EXPECT_EQ(enregistrement.l1, 2);
}

TEST(Controle, LaLigneGardeeEstBorneeA200Caracteres) {
    TerminalScripte u(std::string(300, 'a') + "\n");
    const Reponse r = poser(u, console::type_oui_non);
    EXPECT_TRUE(r.fin_saisie);
    EXPECT_EQ(enregistrement.l1, 200);
    EXPECT_EQ(std::string(enregistrement.entree), std::string(200, 'a'));
}

struct CasFinDeLigne {
    const char* script;
    std::int32_t valeur;
    int prompts;
};

class FinDeLigne : public testing::TestWithParam<CasFinDeLigne> {};

TEST_P(FinDeLigne, CrLfTermineLaLigne) {
    const CasFinDeLigne& cas = GetParam();
    TerminalScripte t(cas.script, false, 1);  // one byte a read: CR and LF in separate reads
    const Reponse r = poser(t, console::type_nombre);
    ASSERT_FALSE(r.fin_saisie);
    EXPECT_EQ(r.transcript, prompts(cas.prompts));
    EXPECT_EQ(enregistrement.valeur0, cas.valeur);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FinDeLigne,
                         testing::Values(CasFinDeLigne{"12\r\n", 12, 1},
                                         CasFinDeLigne{"\r\n7\r\n", 7, 2},
                                         CasFinDeLigne{"1\r2\n3\n", 3, 2},
                                         CasFinDeLigne{"9", 9, 1}));

struct CasMarque {
    std::string script;
    std::int32_t valeur;  // -1: the script ends first
    int prompts;
};

// A byte order mark at the head of the input is skipped, even split over reads;
// anywhere else its bytes are part of a line.
TEST(Controle, LaMarqueDOrdreDesOctetsEnTeteEstSautee) {
    const std::string marque = "\xef\xbb\xbf";
    const CasMarque cas[] = {
        {marque + "12\n", 12, 1},
        {marque + "12\r\n", 12, 1},
        {marque + "\n4\n", 4, 2},
        {marque, -1, 1},
        {marque.substr(0, 2) + "5\n6\n", 6, 2},
        {marque.substr(0, 1) + "\n6\n", 6, 2},
        {marque + marque + "7\n8\n", 8, 2},
        {"\n" + marque + "3\n", -1, 3},
        {"1" + marque + "\n2\n", 2, 2},
    };
    for (const std::size_t morceau : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
        for (const CasMarque& c : cas) {
            TerminalScripte t(c.script, false, morceau);
            const Reponse r = poser(t, console::type_nombre);
            EXPECT_EQ(r.fin_saisie, c.valeur < 0) << c.script << " in reads of " << morceau;
            EXPECT_EQ(r.transcript, prompts(c.prompts)) << c.script << " in reads of " << morceau;
            if (c.valeur >= 0) {
                EXPECT_EQ(enregistrement.valeur0, c.valeur) << c.script;
            }
        }
    }
}

// A prompt too long for the buffer is cut between two UTF-8 characters: here the
// 199th and 200th bytes are one character, which goes whole.
TEST(Controle, UnPromptTropLongNeCoupeAucunCaractere) {
    for (const auto& [prompt, garde] :
         {std::pair{std::string(198, 'a') + "\xc3\xa9\x62", std::size_t{198}},
          std::pair{std::string(197, 'a') + "\xc3\xa9\x62", std::size_t{199}},
          std::pair{std::string(196, 'a') + "\xe2\x82\xac\xe2\x82\xac", std::size_t{199}},
          std::pair{std::string(197, 'a') + "\xe2\x82\xac", std::size_t{197}},
          // Continuation bytes to the cut with nothing whole before them: nothing goes.
          std::pair{"\xc3" + std::string(199, '\x80'), std::size_t{0}}}) {
        TerminalScripte t("1\n");
        console::brancher(t);
        enregistrement = console::Dialogue{};
        console::demander(console::type_oui_non, prompt);
        console::vider();
        EXPECT_EQ(std::string(enregistrement.message), prompt.substr(0, garde));
    }
}

TEST(Controle, CrLfApres199Caracteres) {
    // The CR is the 200th character kept: it still belongs to the line end.
    TerminalScripte t(std::string(199, 'z') + "\r\n");
    poser(t, console::type_oui_non);
    EXPECT_EQ(enregistrement.l1, 199);
}

TEST(Controle, CrLfApresUnePartiePerdue) {
    // Past the 200 characters kept, the CR was dropped with the rest: the last one
    // kept is a character of the answer, which stays.
    for (const std::size_t longueur : {200u, 201u, 250u}) {
        TerminalScripte t(std::string(longueur, 'z') + "\r\n");
        poser(t, console::type_oui_non);
        EXPECT_EQ(enregistrement.l1, 200) << longueur;
    }
}

TEST(Controle, FinDeSaisieSansBoucler) {
    for (const char* script : {"", "7\n", "abc", "\n\n", "4\r"}) {
        TerminalScripte t(script);
        const Reponse r = poser(t, console::type_un_deux);
        EXPECT_TRUE(r.fin_saisie) << script;
        // Each line is read once and the end of input once: never again after it.
        TerminalScripte u(script);
        poser(u, console::type_un_deux);
        const std::size_t lectures = u.lectures;
        EXPECT_LE(lectures, 2u) << script;
    }
}

TEST(Controle, LeTerminalPerdLaFrappeEnAvanceLeTubeNon) {
    // From a pipe, both lines are answers to two questions.
    TerminalScripte tube("1\n2\n");
    console::brancher(tube);
    console::controle(console::type_un_deux, prompt);
    console::controle(console::type_un_deux, prompt);
    EXPECT_EQ(enregistrement.valeur2, 2);
    EXPECT_EQ(tube.oublis, 0u);
    // On a terminal the second line, read with the first, was typed ahead: dropped.
    TerminalScripte clavier("1\n2\n", true);
    console::brancher(clavier);
    console::controle(console::type_un_deux, prompt);
    EXPECT_THROW(console::controle(console::type_un_deux, prompt), console::FinSaisie);
    EXPECT_EQ(clavier.oublis, 2u);
}

TEST(Lancer, FinDeSaisieAfficheLeMessageEtRend1) {
    TerminalScripte t("x\n");
    console::brancher(t);
    const int statut = console::lancer([] {
        console::controle(console::type_oui_non, prompt);
        return 0;
    });
    EXPECT_EQ(statut, 1);
    EXPECT_EQ(t.transcript, std::string(prompt) + prompt +
                                std::string(console::texte(console::Texte::fin_saisie)));
}

TEST(Lancer, UneSortieFermeeArreteLeProgramme) {
    TerminalScripte t(std::string(1000, '\n'));
    t.sortie_fermee = true;
    console::brancher(t);
    EXPECT_EQ(console::lancer([] {
                  for (;;) {
                      console::controle(console::type_oui_non, prompt);
                  }
                  return 0;
              }),
              1);
    EXPECT_EQ(t.lectures, 0u);
}

// The terminal learns once how the program ends, after its last output: a page
// says so beside its log.
TEST(Lancer, LeTerminalApprendLaFinApresLaDerniereSortie) {
    struct Cas {
        const char* nom;
        const char* script;
        bool sortie_fermee;
        int (*routine)();
        int statut;
    };
    const Cas cas[] = {
        {"la routine rend 0", "", false, [] { return 0; }, 0},
        {"la routine rend 1 apres une question", "1\n", false,
         [] {
             console::controle(console::type_oui_non, prompt);
             return 1;
         },
         1},
        {"fin de saisie", "", false,
         [] {
             console::controle(console::type_oui_non, prompt);
             return 0;
         },
         1},
        {"sortie fermee", "", true,
         [] {
             console::controle(console::type_oui_non, prompt);
             return 0;
         },
         1},
    };
    for (const Cas& c : cas) {
        TerminalScripte t(c.script);
        t.sortie_fermee = c.sortie_fermee;
        console::brancher(t);
        EXPECT_EQ(console::lancer(c.routine), c.statut) << c.nom;
        EXPECT_EQ(t.fins, 1u) << c.nom;
        EXPECT_EQ(t.statut_fin, c.statut) << c.nom;
        EXPECT_EQ(t.ecrit_a_la_fin, t.transcript.size()) << c.nom;
    }
}

std::string compose;

// A sentence of the catalogue with its values, as the program writes it.
std::string phrase(console::Texte t, std::initializer_list<console::Valeur> valeurs) {
    compose.clear();
    console::composer(console::texte(t), valeurs, [](std::string_view m) { compose += m; });
    return compose;
}

// What the command line refuses, and a write error, go to the terminal's standard
// error, which writes it in the output's character set: never past it.
TEST(Demarrer, LesErreursPassentParLeTerminal) {
    struct Cas {
        const char* argument;
        bool sortie_fermee;
        int statut;
        console::Texte message;  // its {1} is the argument, for a refusal
        int erreur = 0;          // the errno of the failed write
    };
    const Cas cas[] = {
        {"--bogus", false, 2, console::Texte::option_inconnue},
        {"partie", false, 2, console::Texte::argument_en_trop},
        // With or without the system's reason: the same start, on one line.
        {"--help", true, 1, console::Texte::erreur_ecriture},
        {"--version", true, 1, console::Texte::erreur_ecriture},
        {"--help", true, 1, console::Texte::erreur_ecriture_cause, EPIPE},
    };
    ::setenv("LC_ALL", "C", 1);
    for (const Cas& c : cas) {
        TerminalScripte t("");
        t.sortie_fermee = c.sortie_fermee;
        t.erreur_sortie = c.erreur;
        console::brancher(t);
        const console::Programme p{"nim", [] { return std::string_view("aide\n"); }};
        const char* const arguments[] = {"nim", c.argument};
        EXPECT_EQ(console::demarrer(p, 2, arguments, [] { return 0; }), c.statut) << c.argument;
        const std::string_view nom = "nim";
        const std::string attendu =
            c.statut == 2   ? phrase(c.message, {nom, std::string_view(c.argument)})
            : c.erreur != 0 ? phrase(c.message, {nom, std::string_view(std::strerror(c.erreur))})
                            : phrase(c.message, {nom});
        EXPECT_TRUE(t.erreurs.starts_with(attendu)) << c.argument << ": " << t.erreurs;
        if (c.statut == 1) {  // the system's reason only when errno gives one
            EXPECT_EQ(t.erreurs, attendu + "\n") << c.argument;
        }
        EXPECT_EQ(std::count(t.erreurs.begin(), t.erreurs.end(), '\n'), 2 - c.statut % 2)
            << c.argument;
        EXPECT_EQ(t.transcript, "") << c.argument;
    }
}

// A language is the texts' only when the output shows every one of its shared
// catalogue's texts: any one of them that it cannot show leaves French.
TEST(Demarrer, UneLangueSeJugeSurChacunDeSesTextes) {
    const char* const arguments[] = {"nim", "--version"};
    const console::Programme p{"nim", [] { return std::string_view("aide\n"); }};
    for (std::size_t l = 1; l < console::nombre_langues; ++l) {
        const auto langue = static_cast<console::Langue>(l);
        ::setenv("LC_ALL", std::string(console::code_de(langue)).c_str(), 1);
        for (std::size_t i = 0; i < std::size(console::catalogue::textes[l]); ++i) {
            TerminalScripte t("");
            t.illisible = console::catalogue::textes[l][i][0];
            console::brancher(t);
            console::demarrer(p, 2, arguments, [] { return 0; });
            EXPECT_EQ(console::langue(), console::Langue::francais) << l << ", text " << i;
        }
        TerminalScripte t("");
        console::brancher(t);
        console::demarrer(p, 2, arguments, [] { return 0; });
        EXPECT_EQ(console::langue(), langue) << "every text shown";
    }
    ::setenv("LC_ALL", "C", 1);
    console::fixer_langue(console::Langue::francais);
}

TEST(Valtest, ClasseLesCaracteres) {
    struct Cas {
        char c;
        std::int32_t classe;  // what valtest returns
        std::int32_t valeur;  // what it leaves in valtest2
    };
    const Cas cas[] = {{'0', 1, 0},    {'1', 1, 1},    {'5', 1, 5},   {'9', 1, 9}, {'+', 1, 1},
                       {'-', 1, -1},   {'/', 0, 0},    {':', 0, 0},   {' ', 0, 0}, {'a', 0, 0},
                       {'\0', 0, 0},   {'\n', 0, 0},   {'*', 0, 0},   {',', 0, 0}, {'.', 0, 0},
                       {'\x7f', 0, 0}, {'\xb2', 0, 0}, {'\xff', 0, 0}};
    for (const Cas& c : cas) {
        enregistrement.valtest2 = 42;
        EXPECT_EQ(console::valtest(c.c), c.classe) << static_cast<int>(c.c);
        EXPECT_EQ(enregistrement.valtest2, c.valeur) << static_cast<int>(c.c);
    }
}

TEST(Sortie, NombresEtRepetitions) {
    TerminalScripte t("");
    console::brancher(t);
    console::ecrire(std::int64_t{-2147483648});
    console::ecrire(" ");
    console::ecrire(std::int64_t{0});
    console::repeter("ab", 3);
    console::repeter("x", 0);
    console::repeter("x", -4);
    console::repeter("|   ", 100'000);
    console::vider();
    ASSERT_EQ(t.transcript.size(), 19 + 400'000u);
    EXPECT_EQ(t.transcript.substr(0, 19), "-2147483648 0ababab");
    EXPECT_EQ(t.transcript.find_first_not_of("|   ", 19), std::string::npos);
    EXPECT_EQ(t.transcript.substr(t.transcript.size() - 8), "|   |   ");
}

TEST(Sortie, LesTextesAuBordDuTampon) {
    // Texts that reach, fill or pass the end of the 64 KiB buffer by a byte or two:
    // every byte goes out once, in order.
    for (const std::size_t premier : {65534u, 65535u, 65536u, 65537u}) {
        for (const std::size_t second : {1u, 2u, 3u}) {
            TerminalScripte t("");
            console::brancher(t);
            const std::string a(premier, 'a');
            const std::string b(second, 'b');
            console::ecrire(a);
            console::ecrire(b);
            console::ecrire("c");
            console::vider();
            EXPECT_EQ(t.transcript, a + b + "c") << premier << " then " << second;
        }
    }
}

TEST(Random, HuitTiragesDe1A3) {
    enregistrement.gen.seed(1);
    std::int32_t tirages[8];
    for (auto& t : tirages) {
        t = console::random(1, 3);
    }
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(tirages), std::end(tirages)),
              (std::vector<std::int32_t>{1, 1, 3, 2, 2, 1, 1, 3}));
}

TEST(Random, UnTirageALaBorneDeRejetEstRefait) {
    // From this seed the generator's next output is 2147483645: for 0 to 1, one past
    // the last of the values it shares evenly (2 x 1073741822), drawn again, never 2.
    enregistrement.gen.seed(1479613294);
    const std::int32_t r = console::random(0, 1);
    EXPECT_TRUE(r == 0 || r == 1) << r;
    // The next output, 2147450033 less one, is the one taken: 1.
    EXPECT_EQ(r, 1);
}

TEST(Random, BornesEgalesAvancentLeGenerateur) {
    enregistrement.gen.seed(1);
    EXPECT_EQ(console::random(4, 4), 4);
    EXPECT_EQ(enregistrement.gen(), 282475249u);
}

TEST(Random, UnePlageDePlusDeLaMoitieDonneLaSortieMoinsUn) {
    // 1 500 000 001 values: the scale is 1, each output less one is a value, from lo.
    for (const std::uint32_t graine : {1u, 2u, 12345u}) {
        std::minstd_rand0 g(graine);
        enregistrement.gen.seed(graine);
        const std::uint32_t sortie = g();
        ASSERT_LT(sortie, 1'500'000'001u) << graine;  // below the rejection bound
        EXPECT_EQ(console::random(-7, 1'499'999'993), static_cast<std::int64_t>(sortie) - 1 - 7)
            << graine;
    }
}

TEST(Random, LaPlageDuGenerateurDonneLaSortieMoinsUn) {
    enregistrement.gen.seed(1);
    EXPECT_EQ(console::random(1, 2147483646), 16807);
}

TEST(Random, TirageLargeResteDansSaPlage) {
    // 1 to 2147483647, wider than the generator: from the seed 1, its outputs 16807
    // (a high part of 0) then 282475249 (the rest, less one) give 282475249.
    enregistrement.gen.seed(1);
    const std::int32_t attendu = 282475249;
    EXPECT_EQ(console::random(1, 2147483647), attendu);
    bool vu_haut = false;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t r = console::random(1, 2147483647);
        ASSERT_GE(r, 1);
        vu_haut = vu_haut || r > 1073741824;
    }
    EXPECT_TRUE(vu_haut);
}

TEST(Graine, SemerPrendLaGraineModulo2p31Moins1) {
    // The generator's first output is 16807 times its state, which the seed gives
    // modulo 2147483647, 0 taken as 1: worked out by hand.
    struct Cas {
        std::uint32_t graine;
        std::uint32_t premiere;
    };
    for (const Cas& c : {Cas{0, 16807}, Cas{1, 16807}, Cas{2, 33614}, Cas{2147483647u, 16807},
                         Cas{2147483648u, 16807}, Cas{2147483649u, 33614}}) {
        std::minstd_rand0 gen;
        console::semer(gen, c.graine);
        EXPECT_EQ(gen(), c.premiere) << c.graine;
    }
}

TEST(Graine, SeizeBitsEtTrenteDeuxBits) {
    // Clocks that differ only above the seed's bits give one seed; one nanosecond
    // more gives the next seed, and the 32-bit seed takes every signed value.
    for (const std::int64_t ns : {std::int64_t{0}, std::int64_t{12345}, std::int64_t{-1},
                                  std::int64_t{0x123456789ABCDEF0}}) {
        for (const std::int64_t plus : {std::int64_t{1} << 16, std::int64_t{7} << 40}) {
            EXPECT_EQ(console::graine16(ns + plus), console::graine16(ns)) << ns;
        }
        EXPECT_EQ(console::graine32(ns + (std::int64_t{3} << 32)), console::graine32(ns)) << ns;
        EXPECT_EQ(console::graine16(ns + 1), (console::graine16(ns) + 1) % 65536) << ns;
    }
    EXPECT_EQ(console::graine16(65535), 65535);
    EXPECT_EQ(console::graine32(2147483647), 2147483647);
    EXPECT_EQ(console::graine32(2147483648), -2147483647 - 1);
}

}  // namespace

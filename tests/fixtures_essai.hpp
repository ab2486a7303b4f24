#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/essai.hpp"
#include "console/lancer.hpp"
#include "terminal_scripte.hpp"

// The scripted dialogues of tests/fixtures: reading them, and playing a whole run.
namespace essai {

// Reads a file of the fixtures folder.
std::string fixture(std::string_view nom);

// The names of the scripted games of a program: each NAME.entree of its folder.
std::vector<std::string> scripts(std::string_view programme);

// The language of a scripted game, in force while it lives: the list's language
// whose code ends the fixture's name after its last underscore (machine_de,
// comptes_ru), French (the default) for any other name.
class LangueDuScript {
  public:
    explicit LangueDuScript(std::string_view nom);
    ~LangueDuScript();
    LangueDuScript(const LangueDuScript&) = delete;
    LangueDuScript& operator=(const LangueDuScript&) = delete;
};

// The lines of a transcript that draw the board (its matches), in order.
std::vector<std::string> lignes_du_plateau(const std::string& transcript);

struct Partie {
    std::string transcript;
    int statut;
};

// A whole run of a game from a script, as each game's test plays it.
using Jouer = Partie (*)(const std::string& script);

// Plays the scripted game PROGRAM/NAME in its language; compares it with its transcript.
void verifier_le_script(Jouer partie, const std::string& nom);

// One script, one clock, in French and in each language of the list: the same
// boards, the same end.
void verifier_les_langues(Jouer partie, const std::string& script);

// A whole run of a program from a script: its record cleared, the generator's state set.
template <class Etat>
Partie partie(Etat& etat, int (*routine)(), const std::string& script, std::uint32_t graine = 1) {
    etat = Etat{};
    etat.gen.seed(graine);
    TerminalScripte t(script);
    console::brancher(t);
    const int statut = console::lancer(routine);
    return {t.transcript, statut};
}

}  // namespace essai

// Each game's tests of its scripted dialogues, said once for both: `partie`, a
// whole run of `routine` on the record `etat`; every fixture of the folder
// `programme` played whole against its transcript; and the script `langues` of
// that folder played in every language of the list, with the same boards and end.
#define ESSAIS_DES_SCRIPTS(programme, etat, routine, langues)                                     \
    essai::Partie partie(const std::string& script) {                                             \
        return essai::partie(etat, routine, script);                                              \
    }                                                                                             \
    class ScriptDuJeu : public testing::TestWithParam<std::string> {};                            \
    TEST_P(ScriptDuJeu, TranscriptComplet) {                                                      \
        essai::verifier_le_script(partie, programme "/" + GetParam());                            \
    }                                                                                             \
    INSTANTIATE_TEST_SUITE_P(Fixtures, ScriptDuJeu, testing::ValuesIn(essai::scripts(programme)), \
                             [](const auto& info) { return info.param; });                        \
    TEST(Langues, LesMemesPlateauxEtLaMemeFin) {                                                  \
        essai::verifier_les_langues(partie, essai::fixture(programme "/" langues ".entree"));     \
    }

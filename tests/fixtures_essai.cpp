#include "fixtures_essai.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "comparaison.hpp"
#include "console/langue.hpp"

namespace essai {

std::string fixture(std::string_view nom) {
    const std::string chemin = std::string(NIM_FIXTURES) + "/" + std::string(nom);
    // Binary mode keeps the line ends as stored, so the comparison sees the exact bytes.
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        throw std::runtime_error("fixture introuvable : " + chemin);
    }
    std::ostringstream contenu;
    contenu << f.rdbuf();
    return contenu.str();
}

std::vector<std::string> scripts(std::string_view programme) {
    std::vector<std::string> noms;
    const std::filesystem::path dossier = std::filesystem::path(NIM_FIXTURES) / programme;
    for (const auto& f : std::filesystem::directory_iterator(dossier)) {
        if (f.path().extension() == ".entree") {
            noms.push_back(f.path().stem().string());
        }
    }
    // A directory is walked in no set order; sorting gives the tests built from these names a
    // stable one.
    std::sort(noms.begin(), noms.end());
    return noms;
}

// NAME_LL is in the list's language LL; any other, French.
LangueDuScript::LangueDuScript(std::string_view nom) {
    const std::size_t souligne = nom.rfind('_');
    // The last underscore counts: "multiheap/machine_en" gives "en", and "multiheap/recommencer"
    // has none, hence French.
    const auto langue = souligne == std::string_view::npos
                            ? std::nullopt
                            : console::langue_de(nom.substr(souligne + 1));
    console::fixer_langue(langue.value_or(console::Langue::francais));
}

LangueDuScript::~LangueDuScript() {
    // French comes back whatever was in force before, so nested objects would not restore the
    // outer one's language.
    console::fixer_langue(console::Langue::francais);
}

void verifier_le_script(Jouer partie, const std::string& nom) {
    const LangueDuScript langue(nom);
    const Partie p = partie(fixture(nom + ".entree"));
    EXPECT_EQ(p.statut, 1);
    comparer_fixture(p.transcript, nom + ".sortie");
}

void verifier_les_langues(Jouer partie, const std::string& script) {
    const Partie francaise = partie(script);
    const auto plateaux = lignes_du_plateau(francaise.transcript);
    // Without this, two transcripts with no board line at all would pass as equal.
    EXPECT_FALSE(plateaux.empty());
    for (std::size_t i = 1; i < console::nombre_langues; ++i) {
        const auto code = std::string("_") + std::string(console::codes_des_langues[i]);
        // The lambda ends the language's scope with the run, so French is back before the next
        // turn.
        const Partie traduite = [&] {
            const LangueDuScript langue(code);
            return partie(script);
        }();
        // Equal transcripts would mean that the change of language had no effect.
        EXPECT_NE(francaise.transcript, traduite.transcript) << code;
        EXPECT_EQ(francaise.statut, traduite.statut) << code;
        EXPECT_EQ(plateaux, lignes_du_plateau(traduite.transcript)) << code;
    }
}

std::vector<std::string> lignes_du_plateau(const std::string& transcript) {
    std::vector<std::string> lignes;
    std::istringstream flux(transcript);
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne.find('|') != std::string::npos) {
            lignes.push_back(ligne);
        }
    }
    return lignes;
}

}  // namespace essai

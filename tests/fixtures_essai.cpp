#include "fixtures_essai.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace essai {

std::string fixture(std::string_view nom) {
    const std::string chemin = std::string(NIM_FIXTURES) + "/" + std::string(nom);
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
    std::sort(noms.begin(), noms.end());
    return noms;
}

LangueDuScript::LangueDuScript(std::string_view nom) {
    console::fixer_langue(nom.ends_with("_en") ? console::Langue::anglais
                                               : console::Langue::francais);
}

LangueDuScript::~LangueDuScript() {
    console::fixer_langue(console::Langue::francais);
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

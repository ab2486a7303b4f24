#include "terminal_scripte.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace essai {

std::size_t TerminalScripte::lire(char* tampon, std::size_t taille) {
    ++lectures;
    const std::size_t n = std::min({taille, morceau_, script_.size() - position_});
    std::memcpy(tampon, script_.data() + position_, n);
    position_ += n;
    return n;
}

bool TerminalScripte::ecrire(const char* donnees, std::size_t taille) {
    if (sortie_fermee) {
        return false;
    }
    transcript.append(donnees, taille);
    return true;
}

void TerminalScripte::pause() {
    transcript += "<pause>";
}

void TerminalScripte::cls() {
    transcript += "<CLS>";
}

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

std::string sans_marques(std::string texte) {
    for (const std::string_view marque : {std::string_view("<pause>"), std::string_view("<CLS>")}) {
        for (auto p = texte.find(marque); p != std::string::npos; p = texte.find(marque, p)) {
            texte.erase(p, marque.size());
        }
    }
    return texte;
}

}  // namespace essai

#include <gtest/gtest.h>

#include <cstdlib>

namespace essai {

void comparer_fixture(const std::string& transcript, std::string_view nom) {
    if (std::getenv("NIM_ECRIRE_FIXTURES") != nullptr) {
        std::ofstream(std::string(NIM_FIXTURES) + "/" + std::string(nom), std::ios::binary)
            << transcript;
        return;
    }
    const std::string attendu = fixture(nom);
    if (transcript == attendu) {
        SUCCEED();
        return;
    }
    std::size_t p = 0;
    while (p < transcript.size() && p < attendu.size() && transcript[p] == attendu[p]) {
        ++p;
    }
    const std::size_t debut = p < 60 ? 0 : p - 60;
    ADD_FAILURE() << nom << " differs at byte " << p << "\n--- got:\n"
                  << transcript.substr(debut, 160) << "\n--- expected:\n"
                  << attendu.substr(debut, 160);
}

}  // namespace essai

#include "terminal_scripte.hpp"

#include <algorithm>
#include <cstring>

#include "console/entree.hpp"
#include "console/sortie.hpp"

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

std::string transcript(std::int32_t (*routine)(), const std::string& script) {
    TerminalScripte t(script);
    console::brancher(t);
    bool fin = false;
    try {
        routine();
    } catch (const console::FinSaisie&) {
        fin = true;
    }
    console::vider();
    return t.transcript + (fin ? "<fin>" : "");
}

}  // namespace essai

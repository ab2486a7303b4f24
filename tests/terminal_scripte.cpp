#include "terminal_scripte.hpp"

#include <cerrno>

#include "console/entree.hpp"
#include "console/essai.hpp"
#include "console/sortie.hpp"
#include "lecture_scriptee.hpp"

namespace essai {

std::size_t TerminalScripte::lire(char* tampon, std::size_t taille) {
    ++lectures;
    return lire_un_morceau(script_, position_, tampon, taille, morceau_);
}

bool TerminalScripte::ecrire(const char* donnees, std::size_t taille) {
    if (sortie_fermee) {
        errno = erreur_sortie;
        return false;
    }
    transcript.append(donnees, taille);
    return true;
}

void TerminalScripte::attendre_touche(std::string_view /*invitation*/) {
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
    // Reached both on a normal return and after FinSaisie, and before the transcript is read, so
    // that anything it writes to the terminal is still returned.
    console::vider();
    return t.transcript + (fin ? "<fin>" : "");
}

}  // namespace essai

// The system's streams on POSIX: file descriptors 0 and 1, the terminal driver for
// the questions and "pause", and escape sequences for "CLS":
//   ESC[H   cursor to the top left corner
//   ESC[2J  clear the screen
//   ESC[3J  clear the scrollback
// A terminal that cannot clear (TERM=dumb, TERM unset: an editor's shell buffer, a
// serial console) would show them as garbage: there "CLS" writes nothing.
#include "console/terminal.hpp"

#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "appels.hpp"
#include "attente.hpp"
#include "conversion.hpp"
#include "locale.hpp"
#include "question.hpp"
#include "signaux.hpp"

namespace console {
namespace {

constexpr char effacement[] = "\x1b[H\x1b[2J\x1b[3J";

// Whether the terminal that TERM names can clear: not where it names none, nor
// those that line-editing libraries know to have no clear.
bool terminal_sait_effacer() {
    const char* nom = std::getenv("TERM");
    if (nom == nullptr || *nom == '\0') {
        return false;
    }
    for (const char* sans_effacement : {"dumb", "cons25", "emacs"}) {
        if (::strcasecmp(nom, sans_effacement) == 0) {
            return false;
        }
    }
    return true;
}

class TerminalPosix final : public Terminal {
  public:
    TerminalPosix()
        : entree_terminal_(::isatty(STDIN_FILENO) == 1),
          efface_(::isatty(STDOUT_FILENO) == 1 && terminal_sait_effacer()),
          jeu_de_caracteres_(posix::jeu_de_caracteres()),
          codage_(posix::codage_de(jeu_de_caracteres_)),
          conversion_(jeu_de_caracteres_),
          conversion_erreur_(jeu_de_caracteres_),
          questions_(entree_terminal_) {}

    std::size_t lire(char* tampon, std::size_t taille) override {
        return questions_.lire(tampon, taille);
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        posix::prendre_arret_note();  // one noted before the text: no question shown again for it
        const std::string_view texte = converti(conversion_, {donnees, taille});
        questions_.suivre(texte.data(), texte.size());
        return posix::ecrire_tout(STDOUT_FILENO, texte.data(), texte.size());
    }

    bool ecrire_erreur(const char* donnees, std::size_t taille) override {
        const std::string_view texte = converti(conversion_erreur_, {donnees, taille});
        return posix::ecrire_tout(STDERR_FILENO, texte.data(), texte.size());
    }

    bool sait_ecrire(std::string_view texte) const override {
        return conversion_.sait_ecrire(texte);
    }

    bool entree_interactive() const override { return entree_terminal_; }

    void oublier_frappe() override { ::tcflush(STDIN_FILENO, TCIFLUSH); }

    // A piped script holds only answers: no key to wait for.
    bool pause_attend() const override { return entree_terminal_; }
    bool cls_efface() const override { return efface_; }

    void attendre_touche(std::string_view invitation) override {
        termios avant{};
        if (::tcgetattr(STDIN_FILENO, &avant) != 0) {
            return;  // no terminal to wait on
        }
        const std::string invitation_convertie(converti(conversion_, invitation));
        posix::attendre_une_touche(avant, invitation_convertie, codage_);
        static_cast<void>(ecrire("\n", 1));
    }

    void cls() override {
        posix::montrer(effacement, sizeof effacement - 1);
        questions_.oublier_ligne();
    }

  private:
    static std::string_view converti(posix::Conversion& conversion, std::string_view texte) {
        return conversion.active() ? conversion.convertir(texte) : texte;
    }

    bool entree_terminal_;
    bool efface_;                          // standard output is a terminal that TERM says can clear
    std::string jeu_de_caracteres_;        // the locale's, read once at start-up
    Touche::Codage codage_;                // how the keys come, in that set
    posix::Conversion conversion_;         // how the text goes out, in that set
    posix::Conversion conversion_erreur_;  // the same for standard error, a stream of its own
    posix::Questions questions_;
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalPosix systeme;
    return systeme;
}

}  // namespace console

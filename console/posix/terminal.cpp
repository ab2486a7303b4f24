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
#include "locale.hpp"
#include "question.hpp"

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
          jeu_(posix::jeu_de_la_locale()),
          codage_(posix::codage_de(jeu_)),
          conversion_(jeu_),
          questions_(entree_terminal_) {}

    std::size_t lire(char* tampon, std::size_t taille) override {
        return questions_.lire(tampon, taille);
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        if (conversion_.active()) {
            const std::string_view converti = conversion_.convertir({donnees, taille});
            questions_.suivre(converti.data(), converti.size());
            return posix::ecrire_tout(STDOUT_FILENO, converti.data(), converti.size());
        }
        questions_.suivre(donnees, taille);
        return posix::ecrire_tout(STDOUT_FILENO, donnees, taille);
    }

    bool entree_interactive() const override { return entree_terminal_; }

    void oublier_frappe() override { ::tcflush(STDIN_FILENO, TCIFLUSH); }

    // A piped script holds only answers: no key to wait for.
    bool pause_attend() const override { return entree_terminal_; }
    bool cls_efface() const override { return efface_; }

    void cls() override {
        posix::montrer(effacement, sizeof effacement - 1);
        questions_.oublier_ligne();
    }

  private:
    bool attendre_touche(std::string_view invitation) override {
        termios avant{};
        if (::tcgetattr(STDIN_FILENO, &avant) != 0) {
            return false;
        }
        if (conversion_.active()) {
            const std::string invitation_convertie(conversion_.convertir(invitation));
            posix::attendre_une_touche(avant, invitation_convertie, codage_);
        } else {
            posix::attendre_une_touche(avant, invitation, codage_);
        }
        return true;
    }

    bool entree_terminal_;
    bool efface_;                   // standard output is a terminal that TERM says can clear
    std::string jeu_;               // the locale's character set, read once at start-up
    Touche::Codage codage_;         // how the keys come, in that set
    posix::Conversion conversion_;  // how the text goes out, in that set
    posix::Questions questions_;
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalPosix systeme;
    return systeme;
}

}  // namespace console

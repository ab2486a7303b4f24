#include "question_posix.hpp"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "posix.hpp"

namespace console::posix {
namespace {

// While a question waits, SIGCONT interrupts its wait for input and no other call:
// it is blocked but inside ppoll, and its handler is installed without SA_RESTART.
class Attente {
  public:
    Attente() {
        poser(SIGCONT, compter_reprise);
        const sigset_t sigcont = seul(SIGCONT);
        ::sigprocmask(SIG_BLOCK, &sigcont, &masque_avant_);
    }

    ~Attente() {
        ::sigprocmask(SIG_SETMASK, &masque_avant_, nullptr);
        poser(SIGCONT, compter_reprise, SA_RESTART);
    }

    Attente(const Attente&) = delete;
    Attente& operator=(const Attente&) = delete;

    // ppoll's result on standard input, with SIGCONT let through.
    int guetter(pollfd& p) const { return ::ppoll(&p, 1, nullptr, &masque_avant_); }

    // A read with SIGCONT let through: in the background the read stops the
    // program, and the continue interrupts it.
    long lire(char* tampon, std::size_t taille) const {
        sigset_t tenu;
        ::sigprocmask(SIG_SETMASK, &masque_avant_, &tenu);
        const long n = lire_octets(tampon, taille);
        const int erreur = errno;
        ::sigprocmask(SIG_SETMASK, &tenu, nullptr);
        errno = erreur;
        return n;
    }

  private:
    sigset_t masque_avant_{};
};

// An empty read from a terminal is the end of input only in canonical mode (the
// player's Ctrl-D): a terminal left with MIN 0 gives one whenever nothing came in time.
bool en_mode_canonique() {
    termios reglages{};
    return ::tcgetattr(STDIN_FILENO, &reglages) != 0 || (reglages.c_lflag & ICANON) != 0;
}

}  // namespace

Questions::Questions(bool terminal) {
    struct sigaction avant {};
    comptees_ = terminal && ::sigaction(SIGCONT, nullptr, &avant) == 0 &&
                avant.sa_handler == SIG_DFL && (avant.sa_flags & SA_SIGINFO) == 0;
    if (comptees_) {
        poser(SIGCONT, compter_reprise, SA_RESTART);  // interrupts no call but the questions'
    }
}

void Questions::suivre(const char* donnees, std::size_t taille) {
    if (!comptees_) {
        return;  // no question is ever shown again: nothing to keep
    }
    vues_ = reprises();  // a stop from here on comes after the question is out
    std::size_t debut = taille;
    while (debut > 0 && donnees[debut - 1] != '\n') {
        --debut;
    }
    if (debut > 0) {
        ligne_taille_ = 0;
    }
    const std::size_t pris = std::min(taille - debut, sizeof ligne_ - ligne_taille_);
    std::memcpy(ligne_ + ligne_taille_, donnees + debut, pris);
    ligne_taille_ += pris;
}

void Questions::oublier_ligne() {
    ligne_taille_ = 0;
}

std::size_t Questions::lire(char* tampon, std::size_t taille) {
    if (!comptees_) {
        const long n = lire_octets(tampon, taille);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const Attente attente;
    for (;;) {
        const bool devant = au_premier_plan();
        if (reprises() != vues_) {
            vues_ = reprises();
            if (devant) {
                remontrer_question();  // in the background the read stops it again first
            }
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // In the background the read itself must stop the program, as the shell expects.
        const int pret = devant ? attente.guetter(p) : 1;
        if (pret < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0;
        }
        const bool raccroche = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        const long n = attente.lire(tampon, taille);
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        if (n < 0 && errno != EINTR) {
            return 0;
        }
        if (n == 0 && (raccroche || en_mode_canonique())) {
            return 0;
        }
    }
}

void Questions::remontrer_question() const {
    montrer("\n", 1);
    montrer(ligne_, ligne_taille_);
}

}  // namespace console::posix

#include "question.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "appels.hpp"
#include "signaux.hpp"

namespace console::posix {
namespace {

// While a question waits, a stop and a continue interrupt its wait for input and
// no other call: both are blocked but inside ppoll and the read, whatever the mask
// the program began with, and SIGCONT's handler is installed without SA_RESTART.
class MasqueDeLecture {
  public:
    MasqueDeLecture() {
        suivre_reprises(false);
        sigset_t les_deux = seul(SIGCONT);
        sigaddset(&les_deux, SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &les_deux, &masque_avant_);
        ouvert_ = masque_ouvert(masque_avant_);
    }

    ~MasqueDeLecture() {
        ::sigprocmask(SIG_SETMASK, &masque_avant_, nullptr);
        suivre_reprises(true);
    }

    MasqueDeLecture(const MasqueDeLecture&) = delete;
    MasqueDeLecture& operator=(const MasqueDeLecture&) = delete;

    // ppoll's result on standard input, with SIGCONT let through.
    int guetter(pollfd& p) const { return ::ppoll(&p, 1, nullptr, &ouvert_); }

    // A read with SIGCONT let through: in the background the read stops the
    // program, and the continue interrupts it.
    long lire(char* tampon, std::size_t taille) const {
        sigset_t tenu;
        ::sigprocmask(SIG_SETMASK, &ouvert_, &tenu);
        const long n = lire_octets(tampon, taille);
        const int erreur = errno;
        ::sigprocmask(SIG_SETMASK, &tenu, nullptr);
        errno = erreur;
        return n;
    }

  private:
    sigset_t masque_avant_{};
    sigset_t ouvert_{};  // masque_avant_ less SIGCONT; SIGTSTP stays blocked if it was
};

// An empty read from a terminal is the end of input only in canonical mode (the
// player's Ctrl-D): a terminal left with MIN 0 gives one whenever nothing came in time.
bool en_mode_canonique() {
    termios reglages{};
    return ::tcgetattr(STDIN_FILENO, &reglages) != 0 || (reglages.c_lflag & ICANON) != 0;
}

// An input open for writing only (`0>/dev/tty`) fails every read: no answer can come.
bool ouverte_en_lecture() {
    const int mode = ::fcntl(STDIN_FILENO, F_GETFL);
    return mode != -1 && (mode & O_ACCMODE) != O_WRONLY;
}

}  // namespace

Questions::Questions(bool terminal)
    : lisible_(ouverte_en_lecture()), suivies_(terminal && arret_permis_maintenant(SIGTSTP)) {
    if (suivies_) {
        // Interrupts no call but the questions'. Caught, a continue is never
        // discarded (even one the program inherited ignored): subir_arret finds
        // it held, which tells the program's own stop from one the system discarded.
        suivre_reprises(true);
        noter_les_arrets();
    }
}

void Questions::suivre(const char* donnees, std::size_t taille) {
    if (!suivies_) {
        return;  // no question is ever shown again: nothing to keep
    }
    vus_ = arrets();  // a stop from here on comes after the question is out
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
    if (!lisible_) {
        return 0;  // as a read that fails at once: the end of input
    }
    if (!suivies_) {
        const long n = lire_octets(tampon, taille);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const MasqueDeLecture attente;
    for (;;) {
        prendre_arret_note();  // noted while the question waited, or since it was written
        const bool devant = au_premier_plan();
        // In the background the read stops it again first: the question shows after fg.
        if (arrets() != vus_ && devant) {
            vus_ = arrets();
            remontrer_question();
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // In the background the read itself must stop the program, as the shell expects.
        const int pret = devant ? attente.guetter(p) : 1;
        if (pret < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0;  // no input to wait on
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

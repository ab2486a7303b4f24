// The system's streams on POSIX: file descriptors 0 and 1, the terminal driver for
// "pause", and escape sequences for "CLS":
//   ESC[H   cursor to the top left corner
//   ESC[2J  clear the screen
//   ESC[3J  clear the scrollback
//
// The key wait keeps every signal it handles blocked but inside pselect, and its
// handlers only note the signal: the terminal is changed and restored by the wait
// itself, never from a handler, so no signal can land between a change and its flag.
#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal.hpp"

namespace console {
namespace {

constexpr char invitation_pause[] = "Appuyez sur une touche pour continuer...";
constexpr char effacement[] = "\x1b[H\x1b[2J\x1b[3J";

// After a key's first byte, the bytes that follow within this moment belong to the
// same key. A local terminal sends a key (an escape sequence, a UTF-8 character, a
// paste) in one write; a remote link may split it, but its pieces arrive within a
// few milliseconds. 30 ms is well above that and below the 33 ms between the
// repeats of a held key at the fastest usual repeat rate.
constexpr long moment_touche_ns = 30'000'000;

// The signals that the key wait handles: those whose default action ends the
// program (it restores the terminal, then ends by the same signal), and those that
// stop it (it restores the terminal, stops, and on continue goes back to its mode).
constexpr int signaux_fin[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,  // SIGIO where its default action ends the program
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int signaux_arret[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int nombre_signaux = NSIG;

volatile std::sig_atomic_t fin_recue = 0;   // a signal that ends the program, 0 none
volatile std::sig_atomic_t arret_recu = 0;  // a signal that stops it, 0 none

void noter_fin(int signal) {
    fin_recue = signal;
}

void noter_arret(int signal) {
    arret_recu = signal;
}

// Waits until `fd` is ready for `evenement` (a non-blocking stream said EAGAIN).
void patienter(int fd, short evenement) {
    pollfd p{fd, evenement, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

bool ecrire_tout(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        const ssize_t n = ::write(fd, donnees, taille);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            patienter(fd, POLLOUT);
            continue;
        }
        if (n <= 0) {
            return false;
        }
        donnees += n;
        taille -= static_cast<std::size_t>(n);
    }
    return true;
}

void montrer(const char* texte, std::size_t taille) {
    static_cast<void>(ecrire_tout(STDOUT_FILENO, texte, taille));
}

// In the foreground of its terminal; a terminal that is not the program's own
// (tcgetpgrp fails) has no background to be in.
bool au_premier_plan() {
    const pid_t groupe = ::tcgetpgrp(STDIN_FILENO);
    return groupe == -1 || groupe == ::getpgrp();
}

void poser(int signal, void (*gestion)(int)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = gestion;
    ::sigaction(signal, &action, nullptr);
}

// Delivers a signal held back by the mask with its default action.
void subir(int signal) {
    poser(signal, SIG_DFL);
    std::raise(signal);
    sigset_t seul;
    sigemptyset(&seul);
    sigaddset(&seul, signal);
    ::sigprocmask(SIG_UNBLOCK, &seul, nullptr);  // stops or ends the program here
    ::sigprocmask(SIG_BLOCK, &seul, nullptr);
}

// The signals of a key wait: each handled one blocked but inside pselect, and noted
// by its handler; those ignored when the wait began (as under nohup, or in a job
// started without job control) stay ignored.
class Signaux {
  public:
    Signaux() {
        sigemptyset(&geres_);
        for (const int s : signaux_fin) {
            sigaddset(&geres_, s);
        }
#ifdef SIGRTMIN
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
            sigaddset(&geres_, s);
        }
#endif
        sigset_t fin = geres_;
        for (const int s : signaux_arret) {
            sigaddset(&geres_, s);
        }
        // SIGCONT is held too, only to tell whether a stop really happened.
        sigset_t tenus = geres_;
        sigaddset(&tenus, SIGCONT);
        ::sigprocmask(SIG_BLOCK, &tenus, &masque_avant_);
        fin_recue = 0;
        arret_recu = 0;
        for (int s = 1; s < nombre_signaux; ++s) {
            if (sigismember(&geres_, s) == 1) {
                intercepter(s, sigismember(&fin, s) == 1 ? noter_fin : noter_arret);
            }
        }
    }

    ~Signaux() {
        for (int s = 1; s < nombre_signaux; ++s) {
            if (sigismember(&geres_, s) == 1) {
                ::sigaction(s, &anciens_[s], nullptr);
            }
        }
        // A signal that came after the key is delivered now, the terminal restored.
        ::sigprocmask(SIG_SETMASK, &masque_avant_, nullptr);
    }

    Signaux(const Signaux&) = delete;
    Signaux& operator=(const Signaux&) = delete;

    // Puts the handler of a stop signal back after the stop.
    void reprendre(int signal) {
        poser(signal, noter_arret);
    }

    // Whether the program was continued since the last call: false after a stop
    // that the system discarded, as it does for a job whose shell has gone.
    static bool continue_recu() {
        sigset_t en_attente;
        ::sigpending(&en_attente);
        if (sigismember(&en_attente, SIGCONT) != 1) {
            return false;
        }
        sigset_t seul;
        sigemptyset(&seul);
        sigaddset(&seul, SIGCONT);
        int recu = 0;
        ::sigwait(&seul, &recu);
        return true;
    }

    // The mask inside pselect: the one before the wait, which lets the handled
    // signals through unless the program had blocked them itself.
    const sigset_t* ouvert() const {
        return &masque_avant_;
    }

  private:
    void intercepter(int signal, void (*noter)(int)) {
        ::sigaction(signal, nullptr, &anciens_[signal]);
        if (anciens_[signal].sa_handler == SIG_IGN) {
            return;
        }
        poser(signal, noter);
    }

    sigset_t geres_{};
    sigset_t masque_avant_{};
    struct sigaction anciens_[nombre_signaux] {};
};

// One key wait on the terminal, in the mode that hands over each byte unechoed.
class Attente {
  public:
    explicit Attente(const termios& avant) : avant_(avant), attente_(avant) {
        attente_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        attente_.c_cc[VMIN] = 0;  // reads never block: pselect does the waiting
        attente_.c_cc[VTIME] = 0;
    }

    ~Attente() { quitter_mode(); }

    Attente(const Attente&) = delete;
    Attente& operator=(const Attente&) = delete;

    // Waits for one key: its first byte and whatever arrives with it.
    void touche() {
        bool premier_octet_lu = false;
        bool reprise = false;
        for (;;) {
            const int pret = guetter(premier_octet_lu);
            const int erreur = errno;
            if (traiter_signaux()) {
                if (premier_octet_lu) {
                    return;  // the key came before the stop
                }
                reprise = true;
                continue;  // the signals sent while stopped come first
            }
            if (!en_mode_) {
                entrer_mode(reprise);
                if (orpheline_) {
                    return;  // in the background with no shell to bring it back: no key to wait for
                }
                continue;
            }
            if (pret == 0 && premier_octet_lu) {
                return;  // nothing more came with the key
            }
            if (pret < 0 && erreur != EINTR) {
                return;  // no input to watch
            }
            if (pret <= 0) {
                continue;  // a signal, or the moment after the key is not over
            }
            char octets[256];
            const ssize_t n = ::read(STDIN_FILENO, octets, sizeof octets);
            if (n > 0) {
                premier_octet_lu = true;
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                return;  // the terminal hung up: the next read ends the dialogue
            }
        }
    }

  private:
    // Waits until the input is readable or a signal comes; after the first byte,
    // for a moment only; out of the wait's mode, not at all. Returns pselect's result.
    int guetter(bool premier_octet_lu) {
        if (fin_recue != 0 || arret_recu != 0) {
            errno = EINTR;  // noted while the invitation was shown
            return -1;
        }
        fd_set lisibles;
        FD_ZERO(&lisibles);
        FD_SET(STDIN_FILENO, &lisibles);
        const timespec moment{0, moment_touche_ns};
        const timespec aucun{0, 0};
        const timespec* delai = !en_mode_ ? &aucun : premier_octet_lu ? &moment : nullptr;
        return ::pselect(STDIN_FILENO + 1, &lisibles, nullptr, nullptr, delai, signaux_.ouvert());
    }

    // Ends the program on a signal that ends it; stops it on a stop signal, and then
    // says so. The terminal is restored first, and only by the program in the
    // foreground: when it was stopped it was restored already.
    bool traiter_signaux() {
        if (fin_recue != 0) {
            const int s = fin_recue;
            quitter_mode();
            subir(s);
        }
        if (arret_recu == 0) {
            return false;
        }
        const int s = arret_recu;
        arret_recu = 0;
        quitter_mode();
        subir(s);  // stopped until the shell continues the program
        signaux_.reprendre(s);
        return true;
    }

    // Puts the terminal in the wait's mode, drops what was typed before the
    // invitation shows, and shows it; after a stop, again on a line of its own.
    // In the background it stops as a read there would, until the shell's `fg`.
    void entrer_mode(bool reprise) {
        if (!au_premier_plan()) {
            static_cast<void>(Signaux::continue_recu());
            subir(SIGTTIN);
            signaux_.reprendre(SIGTTIN);
            orpheline_ = !Signaux::continue_recu();
            return;
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &attente_);
        en_mode_ = true;
        ::tcflush(STDIN_FILENO, TCIFLUSH);
        if (reprise) {
            montrer_en_attente("\n", 1);
        }
        montrer_en_attente(invitation_pause, sizeof invitation_pause - 1);
    }

    // Shows a text with the handled signals let through, so that a slow or stuck
    // output holds none of them back; a signal noted meanwhile ends the showing.
    void montrer_en_attente(const char* texte, std::size_t taille) {
        while (taille > 0 && fin_recue == 0 && arret_recu == 0) {
            fd_set ecrivables;
            FD_ZERO(&ecrivables);
            FD_SET(STDOUT_FILENO, &ecrivables);
            const int pret = ::pselect(STDOUT_FILENO + 1, nullptr, &ecrivables, nullptr, nullptr,
                                       signaux_.ouvert());
            if (pret < 0 && errno != EINTR) {
                return;  // no output to show it on
            }
            const ssize_t n = pret > 0 ? ::write(STDOUT_FILENO, texte, taille) : 0;
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            }
            if (n > 0) {
                texte += n;
                taille -= static_cast<std::size_t>(n);
            }
        }
    }

    void quitter_mode() {
        if (en_mode_) {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &avant_);
            en_mode_ = false;
        }
    }

    Signaux signaux_;
    termios avant_;
    termios attente_;
    bool en_mode_ = false;
    bool orpheline_ = false;  // a stop in the background was discarded
};

class TerminalPosix final : public Terminal {
  public:
    TerminalPosix()
        : entree_terminal_(::isatty(STDIN_FILENO) == 1),
          sortie_terminal_(::isatty(STDOUT_FILENO) == 1) {}

    std::size_t lire(char* tampon, std::size_t taille) override {
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, tampon, taille);
            if (n >= 0) {
                return static_cast<std::size_t>(n);
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                patienter(STDIN_FILENO, POLLIN);  // a non-blocking input: wait, then read
            } else if (errno != EINTR) {
                return 0;
            }
        }
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        return ecrire_tout(STDOUT_FILENO, donnees, taille);
    }

    bool entree_interactive() const override { return entree_terminal_; }

    void oublier_frappe() override { ::tcflush(STDIN_FILENO, TCIFLUSH); }

    // A piped script holds only answers: no key to wait for.
    bool pause_attend() const override { return entree_terminal_; }
    bool cls_efface() const override { return sortie_terminal_; }

    void pause() override {
        termios avant{};
        if (::tcgetattr(STDIN_FILENO, &avant) != 0) {
            return;
        }
        {
            Attente attente(avant);
            attente.touche();
        }
        montrer("\n", 1);
    }

    void cls() override { montrer(effacement, sizeof effacement - 1); }

  private:
    bool entree_terminal_;
    bool sortie_terminal_;
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalPosix systeme;
    return systeme;
}

}  // namespace console

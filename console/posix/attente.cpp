// The key wait of the POSIX terminal. It keeps every signal it handles blocked but
// inside pselect, and its handlers only note the signal: the terminal is changed
// and restored by the wait itself, never from a handler, so no signal can land
// between a change and its flag. The stop and the continue, and their states, are
// signaux.hpp's.
#include "attente.hpp"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

#include "appels.hpp"
#include "console/touche.hpp"
#include "signaux.hpp"

namespace console::posix {
namespace {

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

volatile std::sig_atomic_t fin_recue = 0;  // a signal that ends the program, 0 none

void noter_fin(int signal) {
    fin_recue = signal;
}

// Delivers a signal held back by the mask with its default action.
void subir(int signal) {
    poser(signal, SIG_DFL);
    std::raise(signal);
    const sigset_t lui = seul(signal);
    ::sigprocmask(SIG_UNBLOCK, &lui, nullptr);  // stops or ends the program here
    ::sigprocmask(SIG_BLOCK, &lui, nullptr);
}

// Ends the program by a signal that ends it. The system ignores a default action
// sent to the first process of a PID namespace (a container without an init):
// then the program ends all the same, with the status a shell reports for it.
[[noreturn]] void finir_par(int signal) {
    subir(signal);
    ::_exit(128 + signal);
}

bool memes_reglages(const termios& a, const termios& b) {
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) {
            return false;
        }
    }
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag;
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
        // SIGCONT is held too: outside pselect, to tell whether a stop of the wait's
        // own really happened; inside, to notice a stop that it could not catch.
        sigaddset(&geres_, SIGCONT);
        ::sigprocmask(SIG_BLOCK, &geres_, &masque_avant_);
        ouvert_ = masque_ouvert(masque_avant_);
        fin_recue = 0;  // a stop noted before the wait is still to take: arret_recu stays
        vues_ = reprises();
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

    // Whether a stop signal may stop the program, by what it was when the wait began.
    bool peut_arreter(int signal) const {
        return arret_permis(signal, anciens_[signal], masque_avant_);
    }

    // Whether a SIGCONT reached its handler since the last call to prendre_reprise.
    bool reprise_notee() const {
        return reprises() != vues_;
    }
    void prendre_reprise() {
        vues_ = reprises();
    }

    // The mask inside pselect: the one before the wait, which lets the handled
    // signals through unless the program had blocked them itself, SIGCONT always.
    const sigset_t* ouvert() const {
        return &ouvert_;
    }

  private:
    void intercepter(int signal, void (*noter)(int)) {
        ::sigaction(signal, nullptr, &anciens_[signal]);
        if (signal == SIGCONT) {
            suivre_reprises(false);  // even ignored: it continues the program all the same
        } else if (anciens_[signal].sa_handler != SIG_IGN) {
            poser(signal, noter);
        }
    }

    sigset_t geres_{};
    sigset_t masque_avant_{};
    sigset_t ouvert_{};
    struct sigaction anciens_[nombre_signaux] {};
    std::sig_atomic_t vues_ = 0;  // reprises() when the last continue was taken
};

// One key wait on the terminal, in the mode that hands over each byte unechoed.
class AttenteDeTouche {
  public:
    AttenteDeTouche(const termios& avant, std::string_view invitation, Touche::Codage codage)
        : invitation_(invitation), touche_(codage), avant_(avant), attente_(avant) {
        attente_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        attente_.c_cc[VMIN] = 0;  // reads never block: pselect does the waiting
        attente_.c_cc[VTIME] = 0;
    }

    ~AttenteDeTouche() { quitter_mode(); }

    AttenteDeTouche(const AttenteDeTouche&) = delete;
    AttenteDeTouche& operator=(const AttenteDeTouche&) = delete;

    // Waits for one key: all its bytes, and whatever arrives with them.
    void touche() {
        for (;;) {
            const int pret = guetter();
            const int erreur = errno;
            if (traiter_signaux()) {
                if (touche_.etat() != Touche::Etat::aucune) {
                    return;  // the key came before the stop
                }
                continue;  // the signals sent while stopped come first
            }
            if (!en_mode_) {
                entrer_mode();
                if (sans_touche_) {
                    return;  // in the background with no way back to the foreground
                }
                continue;
            }
            if (pret == 0 && touche_.etat() != Touche::Etat::aucune) {
                return;  // nothing more came with the key, or its first byte was alone
            }
            if (pret < 0 && erreur != EINTR) {
                return;  // no input to watch
            }
            if (pret <= 0) {
                continue;  // a signal, or the moment after the key is not over
            }
            char octets[256];
            const ssize_t n = ::read(STDIN_FILENO, octets, sizeof octets);
            for (ssize_t i = 0; i < n; ++i) {
                touche_.ajouter(static_cast<unsigned char>(octets[i]));
            }
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                return;  // the terminal hung up: the next read ends the dialogue
            }
        }
    }

  private:
    // Waits until the input is readable or a signal comes: for the rest of a key
    // begun, as long as its kind allows; out of the wait's mode, not at all.
    // Returns pselect's result.
    int guetter() {
        if (fin_recue != 0 || arret_recu != 0 || signaux_.reprise_notee()) {
            errno = EINTR;  // noted while the invitation was shown
            return -1;
        }
        fd_set lisibles;
        FD_ZERO(&lisibles);
        FD_SET(STDIN_FILENO, &lisibles);
        const int ms = en_mode_ ? touche_.delai_ms() : 0;
        const timespec limite{ms / 1000, (ms % 1000) * 1'000'000L};
        const timespec* delai = ms < 0 ? nullptr : &limite;
        return ::pselect(STDIN_FILENO + 1, &lisibles, nullptr, nullptr, delai, signaux_.ouvert());
    }

    // Ends the program on a signal that ends it, the terminal restored first; stops
    // it on a stop signal. True when the wait must start again, as after a stop.
    bool traiter_signaux() {
        if (fin_recue != 0) {
            const int s = fin_recue;
            quitter_mode();
            finir_par(s);
        }
        if (arret_recu != 0) {
            const int s = arret_recu;
            arret_recu = 0;
            return arreter_l_attente(s);
        }
        if (signaux_.reprise_notee()) {
            signaux_.prendre_reprise();
            return repris_de_l_exterieur();
        }
        return false;
    }

    // Stops with the terminal restored, until the shell continues the program. Where
    // the system discards the stop (a process group with no shell to continue it, or
    // the first process of a PID namespace), nothing happened: the wait goes on in
    // its mode and shows nothing.
    bool arreter_l_attente(int signal) {
        const bool etait_en_mode = en_mode_;
        quitter_mode();
        if (subir_arret(signal)) {
            return true;
        }
        if (etait_en_mode) {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &attente_);
            en_mode_ = true;
        }
        return false;
    }

    // A continue after a stop that the wait could not catch (SIGSTOP): the shell
    // that took the terminal back may have put its own settings in, so the wait
    // starts again from the ones it saved. A continue that finds the wait's mode in
    // force and the program in the foreground changes nothing.
    bool repris_de_l_exterieur() {
        if (!en_mode_) {
            return false;
        }
        termios maintenant{};
        if (au_premier_plan() && ::tcgetattr(STDIN_FILENO, &maintenant) == 0 &&
            memes_reglages(maintenant, attente_)) {
            return false;
        }
        en_mode_ = false;  // not the wait's mode any more: nothing of its own to restore
        return true;
    }

    // Puts the terminal in the wait's mode, drops what was typed before the
    // invitation shows, and shows it; after a stop that came once it was shown,
    // again on a line of its own. In the background it stops as a read there
    // would, until the shell's `fg`.
    void entrer_mode() {
        if (!au_premier_plan()) {
            if (!signaux_.peut_arreter(SIGTTIN)) {
                sans_touche_ = true;  // as a read there fails when the stop is ignored
                return;
            }
            sans_touche_ = !subir_arret(SIGTTIN);
            return;
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &attente_);
        en_mode_ = true;
        ::tcflush(STDIN_FILENO, TCIFLUSH);
        if (montree_) {
            montrer_en_attente("\n", 1);
        }
        montree_ = true;
        montrer_en_attente(invitation_.data(), invitation_.size());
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
    std::string_view invitation_;
    Touche touche_;  // the bytes read so far
    termios avant_;
    termios attente_;
    bool en_mode_ = false;
    bool sans_touche_ = false;  // in the background, and no stop can bring it back
    bool montree_ = false;      // the invitation was shown, in whole or in part
};

}  // namespace

void attendre_une_touche(const termios& avant, std::string_view invitation, Touche::Codage codage) {
    AttenteDeTouche attente(avant, invitation, codage);
    attente.touche();
}

}  // namespace console::posix

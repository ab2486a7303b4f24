// The system's streams on POSIX: file descriptors 0 and 1, the terminal driver for
// "pause", and escape sequences for "CLS":
//   ESC[H   cursor to the top left corner
//   ESC[2J  clear the screen
//   ESC[3J  clear the scrollback
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include "terminal.hpp"

namespace console {
namespace {

constexpr char invitation_pause[] = "Appuyez sur une touche pour continuer...";
constexpr char effacement[] = "\x1b[H\x1b[2J\x1b[3J";

// The signals that end the program during the key wait, then the stop signal.
constexpr int signaux_fin[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings before the key wait and during it, for the signal handlers.
termios reglage_avant;
termios reglage_attente;

bool ecrire_tout(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        const ssize_t n = ::write(fd, donnees, taille);
        if (n < 0 && errno == EINTR) {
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

void sur_signal_fin(int signal) {
    const int sauve = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &reglage_avant);
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered with its default action once this handler returns
    errno = sauve;
}

void sur_suspension(int) {
    const int sauve = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &reglage_avant);
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t arret;
    sigemptyset(&arret);
    sigaddset(&arret, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &arret, nullptr);
    std::raise(SIGTSTP);  // stops here until the shell continues the program
    struct sigaction action {};
    action.sa_handler = sur_suspension;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTSTP, &action, nullptr);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &reglage_attente);
    errno = sauve;
}

// Installs a handler unless the signal is ignored (as under nohup, or in a job
// started without job control): an ignored signal stays ignored.
void intercepter(int signal, void (*gestion)(int), struct sigaction& ancien) {
    ::sigaction(signal, nullptr, &ancien);
    if (ancien.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = gestion;
    ::sigaction(signal, &action, nullptr);
}

// Handlers installed for the length of the key wait, and the previous ones kept.
class Gardien {
  public:
    Gardien() {
        for (std::size_t i = 0; i < std::size(signaux_fin); ++i) {
            intercepter(signaux_fin[i], sur_signal_fin, anciens_[i]);
        }
        intercepter(SIGTSTP, sur_suspension, ancien_arret_);
    }
    ~Gardien() {
        for (std::size_t i = 0; i < std::size(signaux_fin); ++i) {
            ::sigaction(signaux_fin[i], &anciens_[i], nullptr);
        }
        ::sigaction(SIGTSTP, &ancien_arret_, nullptr);
    }
    Gardien(const Gardien&) = delete;
    Gardien& operator=(const Gardien&) = delete;

  private:
    struct sigaction anciens_[std::size(signaux_fin)]{};
    struct sigaction ancien_arret_ {};
};

// Blocks the handled signals while the terminal's mode changes.
class Blocage {
  public:
    Blocage() {
        sigset_t tous;
        sigemptyset(&tous);
        for (const int s : signaux_fin) {
            sigaddset(&tous, s);
        }
        sigaddset(&tous, SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &tous, &avant_);
    }
    ~Blocage() { ::sigprocmask(SIG_SETMASK, &avant_, nullptr); }
    Blocage(const Blocage&) = delete;
    Blocage& operator=(const Blocage&) = delete;

  private:
    sigset_t avant_{};
};

void attendre_touche() {
    char touche = 0;
    while (::read(STDIN_FILENO, &touche, 1) < 0 && errno == EINTR) {
    }
}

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
            if (errno != EINTR) {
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
        if (::tcgetattr(STDIN_FILENO, &reglage_avant) != 0) {
            return;
        }
        ecrire(invitation_pause, sizeof invitation_pause - 1);
        reglage_attente = reglage_avant;
        reglage_attente.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        reglage_attente.c_cc[VMIN] = 1;
        reglage_attente.c_cc[VTIME] = 0;
        {
            Gardien gardien;
            {
                Blocage blocage;
                ::tcsetattr(STDIN_FILENO, TCSANOW, &reglage_attente);
            }
            attendre_touche();
            Blocage blocage;
            ::tcsetattr(STDIN_FILENO, TCSANOW, &reglage_avant);
        }
        ecrire("\n", 1);
    }

    void cls() override { ecrire(effacement, sizeof effacement - 1); }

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

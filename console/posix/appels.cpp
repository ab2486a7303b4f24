#include "appels.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace console::posix {
namespace {

// Waits until `fd` is ready for `evenement` (a non-blocking stream said EAGAIN).
void patienter(int fd, short evenement) {
    pollfd p{fd, evenement, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

volatile std::sig_atomic_t compte_reprises = 0;
volatile std::sig_atomic_t compte_arrets = 0;

}  // namespace

void compter_reprise(int) {
    compte_reprises = (compte_reprises + 1) & 0x7fff;
}

std::sig_atomic_t reprises() {
    return compte_reprises;
}

// Only async-signal-safe calls. The stop happens when the mask lets SIGTSTP
// through; the continue's own handler has run by the time that call returns.
void s_arreter(int) {
    const int erreur = errno;
    const std::sig_atomic_t avant = compte_reprises;
    poser(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // held: the signal is blocked in its own handler
    sigset_t les_deux = seul(SIGTSTP);
    sigaddset(&les_deux, SIGCONT);
    sigset_t tenu;
    ::sigprocmask(SIG_UNBLOCK, &les_deux, &tenu);
    ::sigprocmask(SIG_SETMASK, &tenu, nullptr);
    poser(SIGTSTP, s_arreter, SA_RESTART);
    if (compte_reprises != avant) {
        compte_arrets = (compte_arrets + 1) & 0x7fff;
    }
    errno = erreur;
}

std::sig_atomic_t arrets() {
    return compte_arrets;
}

sigset_t seul(int signal) {
    sigset_t ensemble;
    sigemptyset(&ensemble);
    sigaddset(&ensemble, signal);
    return ensemble;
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

long lire_octets(char* tampon, std::size_t taille) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, tampon, taille);
        if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return n;
        }
        patienter(STDIN_FILENO, POLLIN);  // a non-blocking input: wait, then read
    }
}

bool au_premier_plan() {
    const pid_t groupe = ::tcgetpgrp(STDIN_FILENO);
    return groupe == -1 || groupe == ::getpgrp();
}

void poser(int signal, void (*gestion)(int), int options) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = gestion;
    action.sa_flags = options;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace console::posix

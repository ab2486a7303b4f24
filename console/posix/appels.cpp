#include "appels.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "signaux.hpp"

namespace console::posix {
namespace {

// Waits until `fd` is ready for `evenement` (a non-blocking stream said EAGAIN);
// false, errno EINTR, when a signal came first.
bool patienter(int fd, short evenement) {
    pollfd p{fd, evenement, 0};
    return ::poll(&p, 1, -1) >= 0 || errno != EINTR;
}

}  // namespace

bool ecrire_tout(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        prendre_arret_note();  // one that interrupted the last write, or came during it
        const ssize_t n = ::write(fd, donnees, taille);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            static_cast<void>(patienter(fd, POLLOUT));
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
        if (!patienter(STDIN_FILENO, POLLIN)) {
            return -1;  // a non-blocking input, and a signal while it waited
        }
    }
}

bool au_premier_plan() {
    const pid_t groupe = ::tcgetpgrp(STDIN_FILENO);
    return groupe == -1 || groupe == ::getpgrp();
}

}  // namespace console::posix

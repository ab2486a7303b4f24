#include "signaux.hpp"

#include <cerrno>
#include <csignal>

namespace console::posix {
namespace {

volatile std::sig_atomic_t compte_reprises = 0;
volatile std::sig_atomic_t compte_arrets = 0;

}  // namespace

volatile std::sig_atomic_t arret_recu = 0;

void compter_reprise(int) {
    // Wraps from 32767 to 0, so only a difference between two readings means something, not their
    // order.
    compte_reprises = (compte_reprises + 1) & 0x7fff;
}

std::sig_atomic_t reprises() {
    return compte_reprises;
}

void suivre_reprises(bool relancer) {
    poser(SIGCONT, compter_reprise, relancer ? SA_RESTART : 0);
}

void noter_arret(int signal) {
    arret_recu = signal;
}

void noter_les_arrets() {
    poser(SIGTSTP, noter_arret);
}

bool subir_arret(int signal) {
    sigset_t tenus = seul(signal);
    sigaddset(&tenus, SIGCONT);
    sigset_t avant;
    ::sigprocmask(SIG_BLOCK, &tenus, &avant);
    static_cast<void>(reprise_en_attente());  // a continue before the stop does not end it
    poser(signal, SIG_DFL);
    ::raise(signal);  // held by the mask
    const sigset_t lui = seul(signal);
    ::sigprocmask(SIG_UNBLOCK, &lui, nullptr);  // stops here, unless the system discards it
    ::sigprocmask(SIG_BLOCK, &lui, nullptr);
    poser(signal, noter_arret);
    const bool repris = reprise_en_attente();
    ::sigprocmask(SIG_SETMASK, &avant, nullptr);
    return repris;
}

void prendre_arret_note() {
    if (arret_recu == 0) {
        return;
    }
    const int s = arret_recu;
    arret_recu = 0;
    const int erreur = errno;
    if (subir_arret(s)) {
        compte_arrets = (compte_arrets + 1) & 0x7fff;
    }
    errno = erreur;
}

std::sig_atomic_t arrets() {
    return compte_arrets;
}

bool arret_permis(int signal, const struct sigaction& action, const sigset_t& masque) {
    return action.sa_handler != SIG_IGN && sigismember(&masque, signal) != 1;
}

bool arret_permis_maintenant(int signal) {
    struct sigaction action {};
    sigset_t masque;
    return ::sigaction(signal, nullptr, &action) == 0 &&
           ::sigprocmask(SIG_BLOCK, nullptr, &masque) == 0 && arret_permis(signal, action, masque);
}

sigset_t masque_ouvert(const sigset_t& avant) {
    sigset_t ouvert = avant;
    sigdelset(&ouvert, SIGCONT);
    return ouvert;
}

bool reprise_en_attente() {
    sigset_t en_attente;
    ::sigpending(&en_attente);
    // sigwait would block if no SIGCONT were pending, hence the test first.
    if (sigismember(&en_attente, SIGCONT) != 1) {
        return false;
    }
    const sigset_t sigcont = seul(SIGCONT);
    int recu = 0;
    ::sigwait(&sigcont, &recu);
    return true;
}

sigset_t seul(int signal) {
    sigset_t ensemble;
    sigemptyset(&ensemble);
    sigaddset(&ensemble, signal);
    return ensemble;
}

void poser(int signal, void (*gestion)(int), int options) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = gestion;
    action.sa_flags = options;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace console::posix

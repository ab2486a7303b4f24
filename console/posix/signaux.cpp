/*
 * Tells the two terminal waits of stops and continues through counters and a flag: the handlers
 * change them, and a wait compares a counter with the value it saved earlier. Handlers go in
 * through poser, and the stop handler removes and reinstalls itself around each stop. The
 * remaining functions work on signal masks and dispositions, to decide whether a stop is allowed
 * and what a wait lets in.
 */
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

// Only async-signal-safe calls. The stop happens when the mask lets SIGTSTP
// through; the continue's own handler has run by the time that call returns.
void arreter_a_la_question(int) {
    const int erreur = errno;
    const std::sig_atomic_t avant = compte_reprises;
    // With the default action in place, the pending SIGTSTP stops the process instead of calling
    // this handler again.
    poser(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // held: the signal is blocked in its own handler
    sigset_t les_deux = seul(SIGTSTP);
    // SIGCONT is opened too, since a wait may hold it blocked and its handler must run before the
    // counts are compared.
    sigaddset(&les_deux, SIGCONT);
    sigset_t tenu;
    ::sigprocmask(SIG_UNBLOCK, &les_deux, &tenu);
    ::sigprocmask(SIG_SETMASK, &tenu, nullptr);
    suivre_arrets_aux_questions();
    // An unchanged count means the system discarded the stop, so there is nothing to show again.
    if (compte_reprises != avant) {
        compte_arrets = (compte_arrets + 1) & 0x7fff;
    }
    errno = erreur;
}

std::sig_atomic_t arrets() {
    return compte_arrets;
}

void suivre_arrets_aux_questions() {
    poser(SIGTSTP, arreter_a_la_question, SA_RESTART);
}

void noter_arret(int signal) {
    arret_recu = signal;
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

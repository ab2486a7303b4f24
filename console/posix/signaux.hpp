#pragma once

#include <signal.h>

#include <csignal>

// The stop and the continue (SIGTSTP, SIGCONT) at the terminal's two waits: the key
// wait (attente.cpp) and a question (question.cpp), and between them. One model
// for both: the handlers only note, and the program takes the stop itself, where
// it can leave the terminal as it should be.
//
//              SIGTSTP (Ctrl-Z)          taken               SIGCONT (fg)
//   waiting -------------------> noted ---------> stopped -------------> continued
//      ^                                                                   |
//      +-------------------------------------------------------------------+
//         the wait shown again: the key wait in its mode again, its invitation
//         on a line of its own; a question on a line of its own
//
// - noter_arret notes SIGTSTP (and, at the key wait, SIGTTIN and SIGTTOU), with
//   no SA_RESTART, so that it ends the call the program waits in.
// - The key wait takes a stop noted before it or during it: it restores the
//   terminal, stops, and on the continue goes back to its mode. A stop it cannot
//   catch (SIGSTOP) is told by the continue alone, which it sees as a SIGCONT with
//   no stop of its own.
// - Elsewhere the stop is taken where the program waits next: at a question's
//   wait for input, in a write (a held or a full output), before the next write;
//   the terminal is left as it is (the driver keeps canonical mode), and the stop
//   is counted once a continue has ended it: a question written before it is
//   shown again after it.
// - subir_arret is the stop itself, at both: the signal's default action, the
//   handler put back. A continue with no stop before it shows nothing; a stop that
//   the system discards (an orphaned group, the first process of a PID namespace)
//   is no stop: no continue follows it.
// - A stop signal ignored or blocked when the program began stays so (arret_permis):
//   the waits never stop on it.
namespace console::posix {

// SIGCONT's handler, at both waits: counts the continues, which reprises() tells,
// wrapping within the range of sig_atomic_t.
void compter_reprise(int);
std::sig_atomic_t reprises();

// Installs compter_reprise, the one place it is: with `relancer`, the calls it
// interrupts start again (SA_RESTART), as everywhere but inside a question's wait.
void suivre_reprises(bool relancer);

// The stop signal noted (SIGTSTP; at the key wait SIGTTIN or SIGTTOU too), 0 none;
// its handler.
extern volatile std::sig_atomic_t arret_recu;
void noter_arret(int signal);

// Installs noter_arret for SIGTSTP, the one place it is outside the key wait.
void noter_les_arrets();

// Stops the program by a stop signal's default action, then puts noter_arret back;
// true when a continue ended the stop, false when the system discarded it.
bool subir_arret(int signal);

// Outside the key wait: takes the stop noted, if any, and counts it once a
// continue has ended it, which arrets() tells; errno is kept.
void prendre_arret_note();
std::sig_atomic_t arrets();

// Whether a stop signal may stop the program: not when `action` (its disposition)
// ignores it or `masque` blocks it, as the shell that started the program meant.
bool arret_permis(int signal, const struct sigaction& action, const sigset_t& masque);

// The same for the disposition and mask in force now.
bool arret_permis_maintenant(int signal);

// The mask inside a wait: `avant`, the one the wait began with, less SIGCONT,
// which goes through whatever the program inherited.
sigset_t masque_ouvert(const sigset_t& avant);

// Whether a SIGCONT is held by the mask, taken if so: the program was continued.
bool reprise_en_attente();

// The set of one signal.
sigset_t seul(int signal);

// Sets a signal's handler, with no other signal masked; `options` as sa_flags.
void poser(int signal, void (*gestion)(int), int options = 0);

}  // namespace console::posix

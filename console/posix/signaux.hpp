#pragma once

#include <signal.h>

#include <csignal>

// The stop and the continue (SIGTSTP, SIGCONT) at the terminal's two waits: the key
// wait (attente.cpp) and a question (question.cpp). Their handlers, where they are
// installed, whether a stop may stop the program, and the mask that lets them in.
//
//              SIGTSTP (Ctrl-Z)            SIGCONT (fg)
//   waiting ---------------------> stopped -------------> continued
//      ^                                                     |
//      +-----------------------------------------------------+
//         the wait shown again: the key wait in its mode again, its
//         invitation on a line of its own; a question on a line of its own
//
// - At the key wait, noter_arret notes SIGTSTP (and SIGTTIN, SIGTTOU); the wait
//   itself restores the terminal, stops with the default action, and on the
//   continue goes back to its mode. A stop it cannot catch (SIGSTOP) is told by
//   the continue alone, which it sees as a SIGCONT with no stop of its own.
// - At a question, arreter_a_la_question stops the program itself, the terminal
//   untouched (the driver keeps canonical mode), and counts the stop once a
//   continue has ended it: the question is shown again after it.
// - compter_reprise counts every SIGCONT, at both waits. A continue with no stop
//   before it shows nothing; a stop that the system discards (an orphaned group,
//   the first process of a PID namespace) is no stop: no continue follows it.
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

// SIGTSTP's handler at a question: stops with the default action, and counts the
// stops that a continue ended, which arrets() tells.
void arreter_a_la_question(int);
std::sig_atomic_t arrets();

// Installs arreter_a_la_question for SIGTSTP, the one place it is.
void suivre_arrets_aux_questions();

// The stop signal noted by the key wait (SIGTSTP, SIGTTIN or SIGTTOU), 0 none; its handler.
extern volatile std::sig_atomic_t arret_recu;
void noter_arret(int signal);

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

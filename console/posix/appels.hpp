#pragma once

#include <signal.h>

#include <csignal>
#include <cstddef>

// Helpers of the POSIX back-end, shared by the terminal, its key wait and its
// questions.
namespace console::posix {

// Writes all the bytes, waiting on a non-blocking stream; false when the output is gone.
bool ecrire_tout(int fd, const char* donnees, std::size_t taille);

// Writes to standard output, where nothing can be done about a failure.
void montrer(const char* texte, std::size_t taille);

// Reads what standard input holds, waiting on a non-blocking stream; -1 on an
// error, errno set (EINTR included).
long lire_octets(char* tampon, std::size_t taille);

// In the foreground of its terminal; a terminal that is not the program's own
// (tcgetpgrp fails) has no background to be in.
bool au_premier_plan();

// Sets a signal's handler, with no other signal masked; `options` as sa_flags.
void poser(int signal, void (*gestion)(int), int options = 0);

// The set of one signal.
sigset_t seul(int signal);

// SIGCONT's handler for the key wait and the questions alike: it counts the
// continues, which reprises() tells, wrapping within the range of sig_atomic_t.
void compter_reprise(int);
std::sig_atomic_t reprises();

// SIGTSTP's handler outside the key wait: the program stops itself with the
// default action, and counts the stops that a continue ended, which arrets()
// tells; a stop that the system discards (an orphaned group, PID 1) is not one.
void s_arreter(int);
std::sig_atomic_t arrets();

}  // namespace console::posix

#pragma once

#include <cstddef>

// Helpers of the POSIX back-end, shared by the terminal, its key wait and its
// questions; the signals are signaux.hpp's.
namespace console::posix {

// Writes all the bytes, waiting on a non-blocking stream; false when the output is
// gone. A stop that interrupts it is taken there (signaux.hpp).
bool ecrire_tout(int fd, const char* donnees, std::size_t taille);

// Writes to standard output, where nothing can be done about a failure.
void montrer(const char* texte, std::size_t taille);

// Reads what standard input holds, waiting on a non-blocking stream; -1 on an
// error, errno set (EINTR included).
long lire_octets(char* tampon, std::size_t taille);

// In the foreground of its terminal; a terminal that is not the program's own
// (tcgetpgrp fails) has no background to be in.
bool au_premier_plan();

}  // namespace console::posix

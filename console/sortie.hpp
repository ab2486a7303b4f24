#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Raised when standard output is gone: nothing more can be shown.
struct SortieFermee {};

// The dialogue's output, buffered: what the games write. It goes out through the
// terminal's own ecrire (terminal.hpp), which writes at once, when the program is
// about to wait (a read from the device, a key wait, a clear of the screen), so
// lines already read ahead cost no write; SortieFermee when that write fails.
void ecrire(std::string_view texte);
void ecrire(std::int64_t nombre);
// A number in decimal with no field width, written at the end of `place`: a view of it.
std::string_view decimal(std::int64_t nombre, char (&place)[24]);
void repeter(std::string_view motif, std::int64_t fois);
void vider();

}  // namespace console

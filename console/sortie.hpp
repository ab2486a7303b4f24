#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Raised when standard output is gone: nothing more can be shown.
struct SortieFermee {};

// Buffered output. It goes out when the program is about to wait (a read from the
// device, a key wait, a clear of the screen), so lines already read ahead cost no write.
void ecrire(std::string_view texte);
void ecrire(std::int64_t nombre);
void repeter(std::string_view motif, std::int64_t fois);
void vider();

// Drops what the buffer holds, for a newly plugged terminal.
void oublier_sortie();

}  // namespace console

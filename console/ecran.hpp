#pragma once

#include <string_view>

namespace console {

// What marks a replayed game where the screen is not cleared: a line of 94 asterisks.
constexpr std::string_view separateur =
    " \n \n \n  "
    "**********************************************************************************************"
    " \n ";

// The screen commands "pause" and "CLS", as the games call them. Each flushes the
// output first, and only when the terminal shows or waits for something: through a
// pipe they cost nothing. "pause" shows the invitation, in the program's language,
// and waits for one key press (the terminal's attendre_touche); "CLS" clears the
// screen (the terminal's cls).
void pause();
void cls();

}  // namespace console

#pragma once

#include <string_view>

namespace console {

// What marks a replayed game where the screen is not cleared: a line of 94 asterisks.
constexpr std::string_view separateur =
    " \n \n \n  "
    "**********************************************************************************************"
    " \n ";

// The screen commands "pause" and "CLS". Each flushes the output first, and only
// when the terminal shows or waits for something: through a pipe they cost nothing.
void pause();
void cls();

}  // namespace console

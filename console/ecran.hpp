#pragma once

namespace console {

// The screen commands "pause" and "CLS". Each flushes the output first, and only
// when the terminal shows or waits for something: through a pipe they cost nothing.
void pause();
void cls();

}  // namespace console

#pragma once

#include <cstdint>
#include <random>

namespace console {

// A uniform integer from lo to hi inclusive, drawn from the program's generator `gen`.
std::int32_t random(std::int32_t lo, std::int32_t hi);

// The wall clock in nanoseconds since the epoch.
std::int64_t horloge_ns();

// The seeds the programs take from the clock: its low 16 bits, or its low 32 bits.
std::uint16_t graine16(std::int64_t ns);
std::int32_t graine32(std::int64_t ns);

// Seeds the generator from a seed taken as an unsigned 32-bit number.
void semer(std::minstd_rand0& gen, std::uint32_t graine);

}  // namespace console

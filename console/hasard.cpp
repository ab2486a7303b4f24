#include "hasard.hpp"

#include <chrono>

#include "dialogue.hpp"

namespace console {
namespace {

// The draw is written here rather than taken from std::uniform_int_distribution,
// whose algorithm each standard library chooses: the page's (libc++) would draw
// other numbers than the programs' (libstdc++) from the same seed, and a game's
// transcript would differ between them.
// The generator's outputs run from 1 to 2147483646: 2147483646 values.
constexpr std::uint64_t plage_gen = 2147483645;  // highest output less lowest

// Downscaling with rejection, for 0 to `etendue` with etendue < plage_gen.
std::uint64_t reduire(std::minstd_rand0& gen, std::uint64_t etendue) {
    const std::uint64_t valeurs = etendue + 1;
    const std::uint64_t echelle = plage_gen / valeurs;
    const std::uint64_t limite = valeurs * echelle;
    std::uint64_t u = 0;
    do {
        u = gen() - 1;
    } while (u >= limite);
    return u / echelle;
}

// 0 to `etendue` for any 32-bit range.
std::uint64_t tirer(std::minstd_rand0& gen, std::uint64_t etendue) {
    if (etendue < plage_gen) {
        return reduire(gen, etendue);
    }
    if (etendue == plage_gen) {
        return gen() - 1;
    }
    // Wider than the generator: a high part by the same method, plus a fresh output.
    constexpr std::uint64_t pas = plage_gen + 1;
    std::uint64_t somme = 0;
    std::uint64_t haut = 0;
    do {
        haut = pas * tirer(gen, etendue / pas);
        somme = haut + (gen() - 1);
    } while (somme > etendue);
    return somme;
}

}  // namespace

std::int32_t random(std::int32_t lo, std::int32_t hi) {
    if (hi < lo) {
        return lo;  // no caller asks an empty range
    }
    const auto etendue = static_cast<std::uint64_t>(std::int64_t{hi} - lo);
    return static_cast<std::int32_t>(lo +
                                     static_cast<std::int64_t>(tirer(dialogue().gen, etendue)));
}

std::int64_t horloge_ns() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint16_t graine16(std::int64_t ns) {
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(ns) & 0xFFFFu);
}

std::int32_t graine32(std::int64_t ns) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns)));
}

void semer(std::minstd_rand0& gen, std::uint32_t graine) {
    // The engine's own seeding takes the seed modulo 2147483647 and 0 to 1.
    gen.seed(graine);
}

}  // namespace console

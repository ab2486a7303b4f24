#include "etat.hpp"

#include "console/hasard.hpp"

namespace singleheap {

Etat etat;

namespace {

// Seeds the generator once, before main runs, from the clock's low 32 bits.
const bool seme = [] {
    etat.seed = console::graine32(console::horloge_ns());
    console::semer(etat.gen, static_cast<std::uint32_t>(etat.seed));
    return true;
}();

}  // namespace
}  // namespace singleheap

namespace {

// The dialogue's fields are the game record's: the core reads and writes them there.
const bool inscrit = (console::inscrire_dialogue(singleheap::etat), true);

}  // namespace

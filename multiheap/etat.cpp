#include "etat.hpp"

#include "console/hasard.hpp"

namespace multiheap {

Etat etat;

namespace {

// Seeds the generator once, before main runs, from the clock's low 16 bits.
const bool seme = [] {
    etat.seed = console::graine16(console::horloge_ns());
    console::semer(etat.gen, etat.seed);
    return true;
}();

}  // namespace
}  // namespace multiheap

namespace {

// The dialogue's fields are the game record's: the core reads and writes them there.
const bool inscrit = (console::inscrire_dialogue(multiheap::etat), true);

}  // namespace

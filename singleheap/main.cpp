/*
 * Hands the game's entry routine and its help text, fetched only when asked for, to the console's
 * launcher.
 */
#include "console/options.hpp"
#include "etat.hpp"
#include "singleheap/textes.hpp"

namespace {

constexpr console::Programme programme{"singleheap",
                                       [] { return singleheap::texte(singleheap::Texte::aide); }};

}  // namespace

int main(int argc, char** argv) {
    return console::demarrer(programme, argc, argv, singleheap::main);
}

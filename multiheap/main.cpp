#include "console/options.hpp"
#include "etat.hpp"
#include "multiheap/textes.hpp"

namespace {

constexpr console::Programme programme{"multiheap",
                                       [] { return multiheap::texte(multiheap::Texte::aide); }};

}  // namespace

int main(int argc, char** argv) {
    return console::demarrer(programme, argc, argv, multiheap::main);
}

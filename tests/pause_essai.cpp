// A small program that waits twice for a key on the system's terminal, between
// three letters, for the tests that drive it in a pseudo-terminal.
#include "console/dialogue.hpp"
#include "console/ecran.hpp"
#include "console/lancer.hpp"
#include "console/sortie.hpp"

namespace {
console::Dialogue enregistrement;
}

console::Dialogue& console::dialogue() {
    return enregistrement;
}

int main() {
    return console::lancer([] {
        console::ecrire("A");
        console::pause();
        console::ecrire("B");
        console::pause();
        console::ecrire("C\n");
        return 0;
    });
}

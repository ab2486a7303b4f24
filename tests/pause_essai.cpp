// A small program that waits twice for a key on the system's terminal, between
// three letters, for the tests that drive it in a pseudo-terminal. With
// NIM_ESSAI_ENTRE_LES_PAUSES_MS, it is busy that long between its two waits, as a
// game is between two of its own.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/ecran.hpp"
#include "console/lancer.hpp"
#include "console/sortie.hpp"

int main() {
    return console::lancer([] {
        console::ecrire("A");
        console::pause();
        if (const char* ms = std::getenv("NIM_ESSAI_ENTRE_LES_PAUSES_MS")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
        }
        console::ecrire("B");
        console::pause();
        console::ecrire("C\n");
        return 0;
    });
}

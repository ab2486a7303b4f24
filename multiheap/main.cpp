#include "console/lancer.hpp"
#include "etat.hpp"

int main() {
    return console::lancer(multiheap::main);
}

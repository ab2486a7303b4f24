// The memory baseline: a C++ program that only prints one line.
#include <iostream>

int main() {
    std::cout << "une ligne\n";
}

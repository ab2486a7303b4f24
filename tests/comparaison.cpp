/*
 * Checks a transcript byte for byte against its stored fixture, or overwrites that fixture when
 * the environment asks for it.
 */
#include "comparaison.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "fixtures_essai.hpp"

namespace essai {

void comparer_fixture(const std::string& transcript, std::string_view nom) {
    if (std::getenv("NIM_ECRIRE_FIXTURES") != nullptr) {
        std::ofstream(std::string(NIM_FIXTURES) + "/" + std::string(nom), std::ios::binary)
            << transcript;
        return;
    }
    const std::string attendu = fixture(nom);
    if (transcript == attendu) {
        SUCCEED();
        return;
    }
    // If one text is a prefix of the other, p stops at the shorter length.
    std::size_t p = 0;
    while (p < transcript.size() && p < attendu.size() && transcript[p] == attendu[p]) {
        ++p;
    }
    // Shows up to 60 bytes of context: p = 100 starts at 40, while p = 20 starts at 0 because the
    // unsigned subtraction would wrap.
    const std::size_t debut = p < 60 ? 0 : p - 60;
    ADD_FAILURE() << nom << " differs at byte " << p << "\n--- got:\n"
                  << transcript.substr(debut, 160) << "\n--- expected:\n"
                  << attendu.substr(debut, 160);
}

}  // namespace essai

#pragma once

#include <string>
#include <string_view>

namespace essai {

// Compares a transcript with its fixture, reporting where they part as a GoogleTest
// failure; with NIM_ECRIRE_FIXTURES set in the environment it writes the fixture
// instead, for review before it is committed.
void comparer_fixture(const std::string& transcript, std::string_view nom);

}  // namespace essai

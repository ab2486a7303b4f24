#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// The answer types of `controle`.
constexpr std::int32_t type_oui_non = 1;    // '0' or '1'
constexpr std::int32_t type_un_deux = 2;    // '1' or '2'
constexpr std::int32_t type_zero_deux = 3;  // '0', '1' or '2'
constexpr std::int32_t type_nombre = 9;     // a non-negative number

// Writes the prompt and reads lines until one is a valid answer of the type; the
// answer lands in valeur2 (types 1 to 3) or valeur0 (type 9). Returns 0.
std::int32_t controle(std::int32_t type, const char* prompt);

// 1 for a digit, '+' or '-', else 0; sets valtest2 to the character's value.
std::int32_t valtest(char c);

// Copies the prompt into `message` and asks it with `controle`; the catalogue
// keeps every question within the buffer.
void demander(std::int32_t type, std::string_view prompt);

}  // namespace console

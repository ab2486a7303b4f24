#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace essai {

// The scripted terminals' read, the tests' and the fuzzers': the next piece of
// `script` from `position`, at most `morceau` bytes (small pieces make lines cross
// the reader's refills) and at most `taille`; 0 once the script is all read.
inline std::size_t lire_un_morceau(std::string_view script, std::size_t& position, char* tampon,
                                   std::size_t taille, std::size_t morceau) {
    const std::size_t n = std::min({taille, morceau, script.size() - position});
    std::memcpy(tampon, script.data() + position, n);
    position += n;
    return n;
}

}  // namespace essai

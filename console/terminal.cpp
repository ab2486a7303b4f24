#include "terminal.hpp"

#include <cstdlib>

#include "flux.hpp"

namespace console {

Terminal* flux::branche = nullptr;

Terminal& terminal() {
    return flux::branche != nullptr ? *flux::branche : terminal_systeme();
}

Locale Terminal::variables_de_locale() const {
    return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
            std::getenv("LANGUAGE")};
}

}  // namespace console

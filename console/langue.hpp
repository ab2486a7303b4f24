#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "console/langues.hpp"  // Langue and the codes, made from the list of languages

namespace console {

// The locale variables as the program found them; nullptr for one unset.
struct Locale {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
};

// Whether the output can show a language's letters.
using Montrable = std::function<bool(Langue)>;

// The language, by the program's own rule: close to gettext's, and not the same
// on purpose. The locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG,
// and C or POSIX (every C.codeset too, C.UTF-8 included, where gettext honours
// LANGUAGE) means French, LANGUAGE then ignored. Otherwise the first of LANGUAGE's
// entries (which count with no locale variable set, where gettext ignores them),
// the locale, then the platform's own (`systeme`, colon-separated: the interface's
// language on Windows, navigator.languages in a page) whose language part is fr,
// or one of the list's that `montrable` says the output can show (gettext would
// show the others' letters as "?"), decides; none, French (whose texts are ASCII).
// No locale need be installed: the catalogues are in the program. A malformed
// value is just not a match.
Langue choisir_langue(const Locale& variables, std::string_view systeme,
                      const Montrable& montrable);

// The language that a locale or a language tag names by its part before _, -, .
// or @ ("en_US.UTF-8", "en-GB", "de"), case aside; none for another.
std::optional<Langue> langue_de(std::string_view candidat);

// The language's code: "fr", "en"...
std::string_view code_de(Langue l);

// The program's language: French until demarrer (options.hpp) reads the locale.
Langue langue();
void fixer_langue(Langue l);  // by demarrer, and by tests

}  // namespace console

#pragma once

#include <string_view>

namespace console {

// The languages of the texts: French, the default, and English.
enum class Langue { francais, anglais };

// The locale variables as the program found them; nullptr for one unset.
struct Locale {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
};

// The language by gettext's rules: the locale is the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, and C or POSIX (C.UTF-8 too) means French, LANGUAGE then
// ignored. Otherwise the first of LANGUAGE's entries, the locale, then the
// platform's own (`systeme`, colon-separated: the interface's language on Windows,
// navigator.languages in a page) whose language part is fr or en decides; none,
// French. A malformed value is just not a match.
Langue choisir_langue(const Locale& variables, std::string_view systeme);

// The program's language: French until demarrer (options.hpp) reads the locale.
Langue langue();
void fixer_langue(Langue l);  // by demarrer, and by tests

}  // namespace console

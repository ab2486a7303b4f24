#include "locale.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace console::posix {
namespace {

// The locale of the character class, as the C library takes it: the first
// non-empty of LC_ALL, LC_CTYPE and LANG.
std::string_view nom_de_la_locale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* valeur = std::getenv(variable);
        if (valeur != nullptr && *valeur != '\0') {
            return valeur;
        }
    }
    return {};
}

// The codeset of a locale's name: language_TERRITORY.CODESET@modifier.
std::string_view codeset_du_nom(std::string_view nom) {
    const std::size_t point = nom.find('.');
    if (point == std::string_view::npos) {
        return {};
    }
    const std::string_view reste = nom.substr(point + 1);
    return reste.substr(0, reste.find('@'));
}

// Upper case, without the dashes and underscores that spellings differ by.
std::string normal(std::string_view jeu_de_caracteres) {
    std::string n;
    for (const char c : jeu_de_caracteres) {
        if (c >= 'a' && c <= 'z') {
            n += static_cast<char>(c - 'a' + 'A');
        } else if (c != '-' && c != '_') {
            n += c;
        }
    }
    return n;
}

}  // namespace

std::string jeu_de_caracteres() {
    // The global locale is left as it is: the program's own stays "C".
    if (const locale_t l = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::string nom = ::nl_langinfo_l(CODESET, l);
        ::freelocale(l);
        return nom;
    }
    return std::string(codeset_du_nom(nom_de_la_locale()));
}

Touche::Codage codage_de(std::string_view jeu_de_caracteres) {
    const std::string n = normal(jeu_de_caracteres);
    for (const std::string_view un_octet :
         {"ISO8859", "LATIN", "KOI8", "CP125", "WINDOWS125", "CP8", "IBM8", "TIS620", "ARMSCII8",
          "GEORGIANPS", "PT154", "RK1048"}) {
        if (n.starts_with(un_octet)) {
            return Touche::Codage::un_octet;
        }
    }
    return Touche::Codage::utf8;
}

bool est_utf8(std::string_view jeu_de_caracteres) {
    return normal(jeu_de_caracteres) == "UTF8" || jeu_de_caracteres.empty();
}

}  // namespace console::posix

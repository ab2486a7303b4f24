#include "langue.hpp"

#include <optional>

namespace console {
namespace {

Langue active = Langue::francais;

bool vide(const char* v) {
    return v == nullptr || *v == '\0';
}

char minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The language that a candidate names: its part before _, -, . or @.
std::optional<Langue> langue_de(std::string_view candidat) {
    const std::size_t fin = candidat.find_first_of("_-.@");
    const std::string_view partie = candidat.substr(0, fin);
    if (partie.size() != 2) {
        return std::nullopt;
    }
    const char a = minuscule(partie[0]);
    const char b = minuscule(partie[1]);
    if (a == 'f' && b == 'r') {
        return Langue::francais;
    }
    if (a == 'e' && b == 'n') {
        return Langue::anglais;
    }
    return std::nullopt;
}

// The first entry of a colon-separated list that names one of the two languages.
std::optional<Langue> premiere(std::string_view liste) {
    while (!liste.empty()) {
        const std::size_t fin = liste.find(':');
        if (const auto l = langue_de(liste.substr(0, fin))) {
            return l;
        }
        liste = fin == std::string_view::npos ? std::string_view{} : liste.substr(fin + 1);
    }
    return std::nullopt;
}

}  // namespace

Langue choisir_langue(const Locale& v, std::string_view systeme) {
    const char* locale = !vide(v.lc_all) ? v.lc_all : !vide(v.lc_messages) ? v.lc_messages : v.lang;
    if (!vide(locale)) {
        const std::string_view l = locale;
        if (l == "C" || l == "POSIX" || l.starts_with("C.")) {
            return Langue::francais;  // the untranslated texts, as gettext gives them
        }
    }
    for (const std::string_view liste : {std::string_view{vide(v.language) ? "" : v.language},
                                         std::string_view{vide(locale) ? "" : locale}, systeme}) {
        if (const auto l = premiere(liste)) {
            return *l;
        }
    }
    return Langue::francais;
}

Langue langue() {
    return active;
}

void fixer_langue(Langue l) {
    active = l;
}

}  // namespace console

/*
 * Chooses the language of the texts and holds the active one. choisir_langue settles on one locale
 * variable, then passes up to three lists in order of priority to premiere, which matches each
 * entry through langue_de and asks montrable whether the output can show it. The choice is only
 * returned; it takes effect when a caller gives it to fixer_langue.
 */
#include "langue.hpp"

namespace console {
namespace {

Langue active = Langue::francais;

bool vide(const char* v) {
    return v == nullptr || *v == '\0';
}

char minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first entry of a colon-separated list that names French, or one of the
// languages that the output can show.
std::optional<Langue> premiere(std::string_view liste, const Montrable& montrable) {
    while (!liste.empty()) {
        const std::size_t fin = liste.find(':');
        const auto l = langue_de(liste.substr(0, fin));
        // French is accepted without asking montrable; another known language that cannot be shown
        // is passed over and the search goes on.
        if (l && (*l == Langue::francais || montrable(*l))) {
            return l;
        }
        liste = fin == std::string_view::npos ? std::string_view{} : liste.substr(fin + 1);
    }
    return std::nullopt;
}

// A code's language part, the one a candidate's is compared with.
std::string_view partie_langue(std::string_view code) {
    return code.substr(0, code.find_first_of("_-.@"));
}

bool memes_lettres(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (minuscule(a[i]) != minuscule(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Langue> langue_de(std::string_view candidat) {
    const std::string_view partie = partie_langue(candidat);
    for (std::size_t i = 0; i < nombre_langues; ++i) {
        // An entry such as "" or "_US" has an empty language part and must match nothing.
        if (!partie.empty() && memes_lettres(partie, partie_langue(codes_des_langues[i]))) {
            // The index becomes the enumerator, so Langue and codes_des_langues must keep the same
            // order.
            return static_cast<Langue>(i);
        }
    }
    return std::nullopt;
}

std::string_view code_de(Langue l) {
    return codes_des_langues[static_cast<std::size_t>(l)];
}

Langue choisir_langue(const Locale& v, std::string_view systeme, const Montrable& montrable) {
    const char* locale = !vide(v.lc_all) ? v.lc_all : !vide(v.lc_messages) ? v.lc_messages : v.lang;
    if (!vide(locale)) {
        const std::string_view l = locale;
        if (l == "C" || l == "POSIX" || l.starts_with("C.")) {
            return Langue::francais;  // the untranslated texts, as gettext gives them
        }
    }
    // With LANGUAGE "xx:en" and LANG "fr_FR", "xx" matches nothing and "en" wins if it can be
    // shown; otherwise the locale gives French.
    for (const std::string_view liste : {std::string_view{vide(v.language) ? "" : v.language},
                                         std::string_view{vide(locale) ? "" : locale}, systeme}) {
        if (const auto l = premiere(liste, montrable)) {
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

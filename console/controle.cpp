#include "controle.hpp"

#include <cstring>
#include <limits>

#include "dialogue.hpp"
#include "entree.hpp"
#include "sortie.hpp"
#include "utf8.hpp"

namespace console {
namespace {

constexpr std::int64_t plus_grand = std::numeric_limits<std::int32_t>::max();

// Writes the prompt and reads lines until one is not empty.
void lire_ligne_non_vide(Dialogue& d, const char* prompt) {
    do {
        ecrire(std::string_view(prompt, static_cast<std::size_t>(d.l)));
        if (!lire_ligne(d.entree, taille_entree, d.l1)) {
            throw FinSaisie{};
        }
    } while (d.l1 == 0);
}

bool reponse_du_type(std::int32_t type, char c) {
    switch (type) {
        case type_oui_non:
            return c == '0' || c == '1';
        case type_un_deux:
            return c == '1' || c == '2';
        default:
            return c >= '0' && c <= '2';
    }
}

// valeur0 * 10 + chiffre, refusing the line once it leaves the 32-bit range.
void ajouter_chiffre(Dialogue& d, std::int32_t chiffre) {
    // The 64-bit product cannot overflow before the test: from 214748364, a 7 gives 2147483647 and
    // is kept, while an 8 gives 2147483648 and is refused with valeur0 unchanged.
    const std::int64_t suivant = std::int64_t{d.valeur0} * 10 + chiffre;
    if (suivant > plus_grand) {
        d.refaire = refaire_oui;
        return;
    }
    d.valeur0 = static_cast<std::int32_t>(suivant);
    ++d.a1;
}

// A leading '0' is accepted only as the whole line, so "0" passes and "05" does not; '+' needs a
// character after it, and '-' is refused.
void premier_caractere(Dialogue& d, char c, std::int32_t v) {
    if ((c >= '1' && c <= '9') || c == '+') {
        d.valeur0 = v;
        ++d.a1;
        if (c == '+' && d.l1 == 1) {
            d.refaire = refaire_oui;
        }
    } else if (c == '0' && d.l1 == 1) {
        d.valeur0 = 0;
        ++d.a1;
    } else {
        d.refaire = refaire_oui;
    }
}

void second_caractere(Dialogue& d, char c, std::int32_t v) {
    const bool signe = d.entree[0] == '+';
    if (c >= '1' && c <= '9') {
        if (signe) {
            // Replaces the 1 that valtest gave for '+', so "+5" yields 5 and not 15.
            d.valeur0 = v;
            ++d.a1;
        } else {
            ajouter_chiffre(d, v);
        }
    } else if (c == '0' && !signe) {
        ajouter_chiffre(d, 0);
    } else {
        d.refaire = refaire_oui;
    }
}

void scanner_nombre(Dialogue& d) {
    d.a = 0;
    d.a1 = 0;
    while (d.a < d.l1 && d.refaire == refaire_non) {
        const char c = d.entree[d.a];
        if (valtest(c) == 0) {
            d.refaire = refaire_oui;
        } else if (d.a == 0) {
            premier_caractere(d, c, d.valtest2);
        } else if (d.a == 1) {
            second_caractere(d, c, d.valtest2);
        } else if (c >= '0' && c <= '9') {
            ajouter_chiffre(d, d.valtest2);
        } else {
            d.refaire = refaire_oui;
        }
        // a1 moves on only when a character is accepted; a refusal sets refaire, which ends the
        // loop.
        d.a = d.a1;
    }
}

}  // namespace

std::int32_t valtest(char c) {
    auto& d = dialogue();
    if (c >= '0' && c <= '9') {
        d.valtest2 = c - '0';
        return 1;
    }
    if (c == '+' || c == '-') {
        d.valtest2 = c == '+' ? 1 : -1;
        return 1;
    }
    d.valtest2 = 0;
    return 0;
}

std::int32_t controle(std::int32_t type, const char* prompt) {
    auto& d = dialogue();
    reinitialiser_entree();
    // Another type returns before any prompt is written, with the answer fields untouched.
    if (type != type_oui_non && type != type_un_deux && type != type_zero_deux &&
        type != type_nombre) {
        return 0;
    }
    d.refaire = refaire_oui;
    d.l = static_cast<std::int32_t>(std::strlen(prompt));
    if (type != type_nombre) {
        while (d.refaire == refaire_oui) {
            lire_ligne_non_vide(d, prompt);
            if (d.l1 == 1 && reponse_du_type(type, d.entree[0])) {
                d.valeur2 = d.entree[0] - '0';
                d.refaire = refaire_non;
            }
        }
        return 0;
    }
    while (d.refaire == refaire_oui) {
        // Cleared before the scan, which only ever sets it and would stop at once if it were still
        // set.
        d.refaire = refaire_non;
        lire_ligne_non_vide(d, prompt);
        scanner_nombre(d);
        if (d.xn == xn_refuse_zero && d.valeur0 == 0) {
            d.refaire = refaire_oui;
        }
    }
    return 0;
}

void demander(std::int32_t type, std::string_view prompt) {
    auto& d = dialogue();
    // The catalogue's questions fit; anything longer is cut between two UTF-8
    // characters, never inside one.
    const std::size_t n = utf8::coupure(prompt, taille_message - 1);
    std::memcpy(d.message, prompt.data(), n);
    d.message[n] = '\0';
    controle(type, d.message);
}

}  // namespace console

// The keys a terminal sends, as terminals send them:
//   ESC alone                 Escape
//   ESC [ params... final     a cursor or function key (CSI; final byte 0x40 to 0x7E)
//   ESC [ [ X                 a function key on the Linux console
//   ESC O X                   a cursor or function key (SS3)
//   ESC X                     X with Alt (or Meta)
//   in UTF-8, a lead byte, then 1 to 3 continuation bytes (utf8.hpp)
//   in a one-byte character set, any other byte
// and the reports that are no key, sent when a program left them on:
//   ESC [ M b x y             a mouse event, X10 encoding (three bytes of any value)
//   ESC [ < b ; x ; y M or m  a mouse press or release, SGR encoding
//   ESC [ b ; x ; y M         a mouse event, urxvt encoding
//   ESC [ I, ESC [ O          the window gained or lost the focus
//   ESC [ k ; m:3 final       a key released, in the kitty keyboard protocol
#include "touche.hpp"

#include <string_view>

#include "utf8.hpp"

namespace console {
namespace {

// After a whole key, the bytes that follow within this moment belong to it, as a
// paste does. 30 ms is below the 33 ms between the repeats of a held key at the
// fastest usual repeat rate.
constexpr int moment_touche_ms = 30;
// After an ESC or a UTF-8 lead byte, how long the rest of its sequence or character
// may take before the byte is a key alone (Escape, or a letter of a terminal that
// does not send UTF-8): well above the 100 ms that editors wait for it, for slow or
// loaded links, and still short for a key that ends a pause.
constexpr int delai_suite_ms = 400;

constexpr unsigned char echap = 0x1b;
constexpr int apres_echap = 0;
constexpr int dans_csi = 1;
constexpr int un_final = 2;
constexpr int souris_x10 = 3;
constexpr int octets_souris_x10 = 3;
// The kitty protocol's event type of a release, after the modifiers' colon.
constexpr std::string_view relachement = "3";

bool chiffres_et_points_virgules(std::string_view p) {
    return p.find_first_not_of("0123456789;") == std::string_view::npos;
}

// Whether a CSI's parameters say a key was released (kitty: key ; modifiers:event).
bool touche_relachee(std::string_view p) {
    const std::size_t champ = p.find(';');
    if (champ == std::string_view::npos) {
        return false;
    }
    const std::string_view modificateurs = p.substr(champ + 1, p.find(';', champ + 1) - champ - 1);
    const std::size_t deux_points = modificateurs.find(':');
    return deux_points != std::string_view::npos &&
           modificateurs.substr(deux_points + 1) == relachement;
}

// Whether a whole CSI is a report of the terminal's rather than a key.
bool rapport(std::string_view p, unsigned char final) {
    if (p.empty()) {
        return final == 'I' || final == 'O';  // focus in, focus out
    }
    if (p.front() == '<') {
        return final == 'M' || final == 'm';  // SGR mouse
    }
    return (final == 'M' && chiffres_et_points_virgules(p)) || touche_relachee(p);
}

}  // namespace

Touche::Etat Touche::etat() const {
    switch (en_cours_) {
        case EnCours::echappement:
            return Etat::echappement;
        case EnCours::caractere:
            return Etat::caractere;
        case EnCours::rien:
            break;
    }
    return touche_vue_ ? Etat::entiere : Etat::aucune;
}

int Touche::delai_ms() const {
    switch (etat()) {
        case Etat::aucune:
            return -1;
        case Etat::entiere:
            return moment_touche_ms;
        case Etat::echappement:
        case Etat::caractere:
            break;
    }
    return delai_suite_ms;
}

void Touche::ajouter_touche() {
    finir(true);  // whatever was begun before it was a key too
}

void Touche::ajouter(unsigned char octet) {
    switch (en_cours_) {
        case EnCours::rien:
            commencer(octet);  // a byte that follows a whole key begins one more
            return;
        case EnCours::caractere:
            if (!utf8::continuation(octet)) {
                finir(true);  // the character was cut short: its lead is a key of its own
                commencer(octet);
            } else if (--reste_ == 0) {
                finir(true);
            }
            return;
        case EnCours::echappement:
            sequence(octet);
            return;
    }
}

void Touche::sequence(unsigned char octet) {
    if (phase_ == souris_x10) {
        if (--reste_ == 0) {
            finir(false);
        }
    } else if (octet == echap) {
        finir(true);  // the ESC before was Escape, or Alt with Escape
        commencer(octet);
    } else if (phase_ == apres_echap && octet == '[') {
        phase_ = dans_csi;
        nombre_parametres_ = 0;
    } else if (phase_ == apres_echap && octet == 'O') {
        phase_ = un_final;
    } else if (phase_ == apres_echap) {
        en_cours_ = EnCours::rien;  // Alt and a key: the key's own bytes end it
        commencer(octet);
    } else if (phase_ == dans_csi && octet == '[' && nombre_parametres_ == 0) {
        phase_ = un_final;
    } else if (phase_ == dans_csi && octet >= 0x20 && octet <= 0x3f &&
               nombre_parametres_ + 1 < longueur_csi) {
        parametres_[nombre_parametres_++] = static_cast<char>(octet);  // the final byte is due
    } else if (phase_ == dans_csi && octet >= 0x40 && octet <= 0x7e) {
        finir_csi(octet);
    } else {
        finir(true);  // a sequence too long or cut by a control byte: a key all the same
    }
}

void Touche::finir_csi(unsigned char final) {
    const std::string_view p(parametres_, nombre_parametres_);
    if (p.empty() && final == 'M') {
        phase_ = souris_x10;
        reste_ = octets_souris_x10;
        return;
    }
    finir(!rapport(p, final));
}

void Touche::commencer(unsigned char octet) {
    if (octet == echap) {
        en_cours_ = EnCours::echappement;
        phase_ = apres_echap;
    } else if (codage_ == Codage::utf8 && utf8::longueur(octet) > 1) {
        en_cours_ = EnCours::caractere;
        reste_ = static_cast<int>(utf8::longueur(octet)) - 1;
    } else {
        finir(true);  // a byte of its own: ASCII, a one-byte set's letter, or no UTF-8 at all
    }
}

void Touche::finir(bool une_touche) {
    en_cours_ = EnCours::rien;
    touche_vue_ = touche_vue_ || une_touche;
}

}  // namespace console

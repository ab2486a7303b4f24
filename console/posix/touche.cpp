// The keys a terminal sends, as terminals send them:
//   ESC alone                 Escape
//   ESC [ params... final     a cursor or function key (CSI; final byte 0x40 to 0x7E)
//   ESC [ [ X                 a function key on the Linux console
//   ESC O X                   a cursor or function key (SS3)
//   ESC X                     X with Alt (or Meta)
//   a UTF-8 lead, then 1 to 3 continuation bytes (0x80 to 0xBF)
#include "touche.hpp"

namespace console::posix {
namespace {

constexpr unsigned char echap = 0x1b;
constexpr int apres_echap = 0;
constexpr int dans_csi = 1;
constexpr int un_final = 2;
// No terminal sends a longer CSI for a key; past it, the bytes are not a key's.
constexpr int longueur_csi = 32;

bool continuation(unsigned char octet) {
    return octet >= 0x80 && octet <= 0xbf;
}

// Continuation bytes that follow a UTF-8 lead byte; 0 for a byte that is no lead.
int suite_utf8(unsigned char octet) {
    if (octet >= 0xc2 && octet <= 0xdf) {
        return 1;
    }
    if (octet >= 0xe0 && octet <= 0xef) {
        return 2;
    }
    if (octet >= 0xf0 && octet <= 0xf4) {
        return 3;
    }
    return 0;
}

}  // namespace

void Touche::ajouter(unsigned char octet) {
    switch (etat_) {
        case Etat::aucune:
        case Etat::entiere:
            if (!continuation(octet)) {
                commencer(octet);  // a byte that follows a whole key begins one more
            }
            return;
        case Etat::caractere:
            if (!continuation(octet)) {
                commencer(octet);  // the character was cut short: this byte is a key of its own
            } else if (--reste_ == 0) {
                etat_ = Etat::entiere;
            }
            return;
        case Etat::echappement:
            break;
    }
    if (octet == echap) {
        commencer(octet);
    } else if (phase_ == apres_echap && octet == '[') {
        phase_ = dans_csi;
        reste_ = longueur_csi;
    } else if (phase_ == apres_echap && octet == 'O') {
        phase_ = un_final;
    } else if (phase_ == apres_echap) {
        commencer(octet);  // Alt and a key: the key's own bytes end it
    } else if (phase_ == dans_csi && octet == '[' && reste_ == longueur_csi) {
        phase_ = un_final;
    } else if (phase_ == dans_csi && octet >= 0x20 && octet <= 0x3f && --reste_ > 0) {
        // a parameter or an intermediate byte: the final one is still due
    } else {
        etat_ = Etat::entiere;
    }
}

void Touche::commencer(unsigned char octet) {
    if (octet == echap) {
        etat_ = Etat::echappement;
        phase_ = apres_echap;
    } else if ((reste_ = suite_utf8(octet)) > 0) {
        etat_ = Etat::caractere;
    } else {
        etat_ = Etat::entiere;
    }
}

}  // namespace console::posix

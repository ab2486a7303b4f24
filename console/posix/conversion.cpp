#include "conversion.hpp"

#include <iconv.h>

#include <algorithm>
#include <cstdint>

#include "console/utf8.hpp"
#include "locale.hpp"

namespace console::posix {
namespace {

// ASCII spellings of the letters and signs that a translation may hold and a
// single-byte set may lack, by code point.
struct Orthographe {
    std::uint32_t point;
    const char* ascii;
};
constexpr Orthographe orthographes[] = {
    {0xa0, " "},     {0xab, "<<"},    {0xbb, ">>"},  {0xc0, "A"},    {0xc1, "A"},    {0xc2, "A"},
    {0xc3, "A"},     {0xc4, "Ae"},    {0xc5, "A"},   {0xc6, "AE"},   {0xc7, "C"},    {0xc8, "E"},
    {0xc9, "E"},     {0xca, "E"},     {0xcb, "E"},   {0xcc, "I"},    {0xcd, "I"},    {0xce, "I"},
    {0xcf, "I"},     {0xd1, "N"},     {0xd2, "O"},   {0xd3, "O"},    {0xd4, "O"},    {0xd5, "O"},
    {0xd6, "Oe"},    {0xd8, "O"},     {0xd9, "U"},   {0xda, "U"},    {0xdb, "U"},    {0xdc, "Ue"},
    {0xdd, "Y"},     {0xdf, "ss"},    {0xe0, "a"},   {0xe1, "a"},    {0xe2, "a"},    {0xe3, "a"},
    {0xe4, "ae"},    {0xe5, "a"},     {0xe6, "ae"},  {0xe7, "c"},    {0xe8, "e"},    {0xe9, "e"},
    {0xea, "e"},     {0xeb, "e"},     {0xec, "i"},   {0xed, "i"},    {0xee, "i"},    {0xef, "i"},
    {0xf1, "n"},     {0xf2, "o"},     {0xf3, "o"},   {0xf4, "o"},    {0xf5, "o"},    {0xf6, "oe"},
    {0xf8, "o"},     {0xf9, "u"},     {0xfa, "u"},   {0xfb, "u"},    {0xfc, "ue"},   {0xfd, "y"},
    {0xff, "y"},     {0x152, "OE"},   {0x153, "oe"}, {0x1e9e, "SS"}, {0x2013, "-"},  {0x2014, "-"},
    {0x2018, "'"},   {0x2019, "'"},   {0x201a, ","}, {0x201c, "\""}, {0x201d, "\""}, {0x201e, "\""},
    {0x2026, "..."}, {0x20ac, "EUR"},
};

std::uint32_t point_de_code(std::string_view c) {
    const auto octet = [&c](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(c[i]));
    };
    switch (c.size()) {
        case 2:
            return (octet(0) & 0x1f) << 6 | (octet(1) & 0x3f);
        case 3:
            return (octet(0) & 0x0f) << 12 | (octet(1) & 0x3f) << 6 | (octet(2) & 0x3f);
        case 4:
            return (octet(0) & 0x07) << 18 | (octet(1) & 0x3f) << 12 | (octet(2) & 0x3f) << 6 |
                   (octet(3) & 0x3f);
        default:
            return octet(0);
    }
}

// The ASCII spelling of a code point; nullptr for one with none.
const char* orthographe(std::uint32_t point) {
    for (const Orthographe& o : orthographes) {
        if (o.point == point) {
            return o.ascii;
        }
    }
    return nullptr;
}

// The bytes of a whole character, at most four, in the set, appended to `sortie`;
// false where the set lacks it, the descriptor then back in its initial state.
bool par_iconv(iconv_t cd, std::string_view octets, std::string& sortie) {
    char entree[4];
    octets.copy(entree, sizeof entree);
    char converti[8];
    char* dans = entree;
    char* vers = converti;
    std::size_t reste_entree = octets.size();
    std::size_t reste_sortie = sizeof converti;
    if (::iconv(cd, &dans, &reste_entree, &vers, &reste_sortie) == static_cast<std::size_t>(-1)) {
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    sortie.append(converti, static_cast<std::size_t>(vers - converti));
    return true;
}

}  // namespace

Conversion::Conversion(const std::string& jeu_de_caracteres)
    : jeu_de_caracteres_(jeu_de_caracteres) {
    if (est_utf8(jeu_de_caracteres)) {
        return;
    }
    const iconv_t cd = ::iconv_open(jeu_de_caracteres.c_str(), "UTF-8");
    iconv_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
    active_ = true;  // without iconv for the set, its ASCII part and the spellings still serve
}

Conversion::~Conversion() {
    if (iconv_ != nullptr) {
        ::iconv_close(static_cast<iconv_t>(iconv_));
    }
}

std::string_view Conversion::convertir(std::string_view texte) {
    const bool ascii = std::all_of(texte.begin(), texte.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && reste_.empty()) {
        return texte;  // the same bytes in every set: nothing to copy
    }
    std::string& sortie = sortie_;
    sortie.clear();
    std::string tenu;
    std::string_view suite = texte;
    if (!reste_.empty()) {
        tenu = reste_;
        tenu.append(texte);
        reste_.clear();
        suite = tenu;
    }
    while (!suite.empty()) {
        const auto tete = static_cast<unsigned char>(suite[0]);
        if (tete < 0x80) {
            sortie += suite[0];  // ASCII, the same in every set
            suite.remove_prefix(1);
            continue;
        }
        const std::size_t n = utf8::en_tete(suite);
        if (n > suite.size()) {
            reste_ = std::string(suite);  // its end comes with the next text
            break;
        }
        if (n == 0) {
            sortie += '?';
            suite.remove_prefix(1);
            continue;
        }
        caractere(suite.substr(0, n), sortie);
        suite.remove_prefix(n);
    }
    return sortie;
}

void Conversion::caractere(std::string_view octets, std::string& sortie) {
    if (iconv_ != nullptr && par_iconv(static_cast<iconv_t>(iconv_), octets, sortie)) {
        return;
    }
    const char* ascii = orthographe(point_de_code(octets));
    sortie += ascii != nullptr ? ascii : "?";
}

bool Conversion::sait_ecrire(std::string_view texte) const {
    if (!active_) {
        return true;  // UTF-8 or a set not known: the bytes go as they are
    }
    // A descriptor of its own, so that the output's shift state stays untouched.
    const iconv_t cd = ::iconv_open(jeu_de_caracteres_.c_str(), "UTF-8");
    const bool par_iconv_ouvert = cd != reinterpret_cast<iconv_t>(-1);
    std::string converti;
    bool tout = true;
    while (tout && !texte.empty()) {
        const std::size_t n = utf8::en_tete(texte);
        if (n == 0 || n > texte.size()) {
            tout = false;  // not UTF-8: it would come out as "?"
        } else if (n > 1) {
            const std::string_view c = texte.substr(0, n);
            converti.clear();
            tout = (par_iconv_ouvert && par_iconv(cd, c, converti)) ||
                   orthographe(point_de_code(c)) != nullptr;
        }
        texte.remove_prefix(n == 0 ? 1 : n);
    }
    if (par_iconv_ouvert) {
        ::iconv_close(cd);
    }
    return tout;
}

}  // namespace console::posix

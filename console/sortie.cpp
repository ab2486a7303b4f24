#include "sortie.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "flux.hpp"
#include "terminal.hpp"

namespace console {

flux::Sortie flux::sortie;

using flux::sortie;
using flux::taille_tampon;

void vider() {
    if (sortie.rempli == 0) {
        return;
    }
    const std::size_t n = sortie.rempli;
    // Emptied before the write, so that a later vider does not send the same bytes again after a
    // throw.
    sortie.rempli = 0;
    if (!terminal().ecrire(sortie.octets, n)) {
        throw SortieFermee{};
    }
}

void ecrire(std::string_view texte) {
    // Comparing with the room left cannot overflow, as a sum of sizes could.
    if (texte.size() > taille_tampon - sortie.rempli) {
        vider();
        // A text larger than the whole buffer goes out directly, after the flush that keeps the
        // order.
        if (texte.size() > taille_tampon) {
            if (!terminal().ecrire(texte.data(), texte.size())) {
                throw SortieFermee{};
            }
            return;
        }
    }
    std::memcpy(sortie.octets + sortie.rempli, texte.data(), texte.size());
    sortie.rempli += texte.size();
}

// The longest result is 20 characters, a sign and 19 digits; the view lasts only as long as
// `place`.
std::string_view decimal(std::int64_t nombre, char (&place)[24]) {
    std::size_t i = sizeof place;
    // Work on the magnitude in unsigned arithmetic: the most negative value has no positive twin.
    std::uint64_t reste =
        nombre < 0 ? 0 - static_cast<std::uint64_t>(nombre) : static_cast<std::uint64_t>(nombre);
    // Runs at least once, so zero gives "0".
    do {
        place[--i] = static_cast<char>('0' + reste % 10);
        reste /= 10;
    } while (reste != 0);
    if (nombre < 0) {
        place[--i] = '-';
    }
    return std::string_view(place + i, sizeof place - i);
}

void ecrire(std::int64_t nombre) {
    char place[24];
    ecrire(decimal(nombre, place));
}

void repeter(std::string_view motif, std::int64_t fois) {
    const std::size_t longueur = motif.size();
    // An empty motif would divide by zero below, and one longer than the buffer would never find
    // room.
    if (longueur == 0 || longueur > taille_tampon) {
        for (; fois > 0; --fois) {
            ecrire(motif);
        }
        return;
    }
    while (fois > 0) {
        // Whole copies that fit: with 65530 bytes filled and a motif of 3, 6 / 3 = 2.
        const std::size_t place = (taille_tampon - sortie.rempli) / longueur;
        if (place == 0) {
            vider();
            continue;
        }
        const std::size_t copies = std::min(place, static_cast<std::size_t>(fois));
        const std::size_t total = copies * longueur;
        char* debut = sortie.octets + sortie.rempli;
        std::memcpy(debut, motif.data(), longueur);
        // Doubling copies fill a large repetition at memory speed.
        for (std::size_t fait = longueur; fait < total;) {
            // For 3 bytes repeated to 24, the filled part grows 3, 6, 12, 24; a block never
            // exceeds it, so source and destination do not overlap.
            const std::size_t bloc = std::min(fait, total - fait);
            std::memcpy(debut + fait, debut, bloc);
            fait += bloc;
        }
        sortie.rempli += total;
        fois -= static_cast<std::int64_t>(copies);
    }
}

}  // namespace console

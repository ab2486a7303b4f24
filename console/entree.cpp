#include "entree.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "flux.hpp"
#include "sortie.hpp"
#include "terminal.hpp"

namespace console {

flux::Entree flux::entree;

using flux::entree;
using flux::taille_tampon;

namespace {

// The UTF-8 byte order mark that Windows editors write at the head of a text file.
constexpr char marque_utf8[] = "\xef\xbb\xbf";
constexpr std::size_t taille_marque = sizeof marque_utf8 - 1;

// Reads more into the buffer after what it holds; sees the end of input.
void lire_plus() {
    const std::size_t n = terminal().lire(entree.octets + entree.fin, taille_tampon - entree.fin);
    entree.fin += n;
    entree.epuisee = n == 0;
}

// At the head of the stream, drops a byte order mark, waiting for its bytes if
// they come apart; anything else there is read as it is.
void passer_la_marque() {
    entree.entamee = true;
    while (entree.fin < taille_marque && !entree.epuisee &&
           std::memcmp(entree.octets, marque_utf8, entree.fin) == 0) {
        lire_plus();
    }
    if (entree.fin >= taille_marque &&
        std::memcmp(entree.octets, marque_utf8, taille_marque) == 0) {
        entree.debut = taille_marque;
    }
}

// Refills the input buffer once it is all consumed; false at end of input.
bool remplir() {
    while (entree.debut >= entree.fin) {
        if (entree.epuisee) {
            return false;
        }
        // The player must see everything written before the program waits for input.
        vider();
        entree.debut = entree.fin = 0;
        lire_plus();
        if (!entree.entamee) {
            passer_la_marque();
        }
    }
    return true;
}

}  // namespace

bool lire_ligne(char* ligne, std::int32_t capacite, std::int32_t& longueur) {
    std::size_t garde = 0;
    bool perdu = false;     // characters beyond the capacity were dropped
    bool cr_final = false;  // the last character of the line so far is '\r'
    bool quelque_chose = false;
    bool fin_de_ligne = false;
    const auto place = static_cast<std::size_t>(capacite);
    while (!fin_de_ligne && remplir()) {
        quelque_chose = true;
        const char* debut = entree.octets + entree.debut;
        const std::size_t reste = entree.fin - entree.debut;
        const void* nl = std::memchr(debut, '\n', reste);
        const std::size_t segment =
            nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - debut) : reste;
        const std::size_t pris = std::min(segment, place - garde);
        std::memcpy(ligne + garde, debut, pris);
        garde += pris;
        perdu = perdu || pris < segment;
        if (segment > 0) {
            cr_final = debut[segment - 1] == '\r';
        }
        fin_de_ligne = nl != nullptr;
        entree.debut += segment + (fin_de_ligne ? 1 : 0);
    }
    if (!quelque_chose) {
        return false;
    }
    // The '\r' of a final CR LF belongs to the line end; kept only if nothing after it was dropped.
    if (fin_de_ligne && cr_final && !perdu && garde > 0) {
        --garde;
    }
    ligne[garde] = '\0';
    longueur = static_cast<std::int32_t>(garde);
    return true;
}

void reinitialiser_entree() {
    if (!terminal().entree_interactive()) {
        return;  // from a pipe or a file every line is an answer
    }
    entree.debut = entree.fin = 0;
    terminal().oublier_frappe();
}

}  // namespace console

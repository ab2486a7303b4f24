#include "flux.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "terminal.hpp"

namespace console {
namespace {

constexpr std::size_t taille_tampon = 1 << 16;

struct Sortie {
    char octets[taille_tampon];
    std::size_t rempli;
};

struct Entree {
    char octets[taille_tampon];
    std::size_t debut;
    std::size_t fin;
    bool epuisee;  // end of input seen: never read again
};

Sortie sortie;
Entree entree;
Terminal* actif = nullptr;

// Refills the input buffer once it is all consumed; false at end of input.
bool remplir() {
    if (entree.debut < entree.fin) {
        return true;
    }
    if (entree.epuisee) {
        return false;
    }
    // The player must see everything written before the program waits for input.
    vider();
    entree.debut = 0;
    entree.fin = terminal().lire(entree.octets, taille_tampon);
    entree.epuisee = entree.fin == 0;
    return !entree.epuisee;
}

}  // namespace

Terminal& terminal() {
    return actif != nullptr ? *actif : terminal_systeme();
}

void brancher(Terminal& t) {
    actif = &t;
    sortie.rempli = 0;
    entree.debut = entree.fin = 0;
    entree.epuisee = false;
}

void vider() {
    if (sortie.rempli == 0) {
        return;
    }
    const std::size_t n = sortie.rempli;
    sortie.rempli = 0;
    if (!terminal().ecrire(sortie.octets, n)) {
        throw SortieFermee{};
    }
}

void ecrire(std::string_view texte) {
    if (texte.size() > taille_tampon - sortie.rempli) {
        vider();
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

void ecrire(std::int64_t nombre) {
    char chiffres[24];
    std::size_t i = sizeof chiffres;
    // Work on the magnitude in unsigned arithmetic: the most negative value has no positive twin.
    std::uint64_t reste =
        nombre < 0 ? 0 - static_cast<std::uint64_t>(nombre) : static_cast<std::uint64_t>(nombre);
    do {
        chiffres[--i] = static_cast<char>('0' + reste % 10);
        reste /= 10;
    } while (reste != 0);
    if (nombre < 0) {
        chiffres[--i] = '-';
    }
    ecrire(std::string_view(chiffres + i, sizeof chiffres - i));
}

void repeter(std::string_view motif, std::int64_t fois) {
    const std::size_t longueur = motif.size();
    if (longueur == 0 || longueur > taille_tampon) {
        for (; fois > 0; --fois) {
            ecrire(motif);
        }
        return;
    }
    while (fois > 0) {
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
            const std::size_t bloc = std::min(fait, total - fait);
            std::memcpy(debut + fait, debut, bloc);
            fait += bloc;
        }
        sortie.rempli += total;
        fois -= static_cast<std::int64_t>(copies);
    }
}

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

void pause() {
    terminal().pause();
}

void cls() {
    terminal().cls();
}

int lancer(int (*routine)()) {
    int statut = 1;
    bool fin_saisie = false;
    try {
        statut = routine();
    } catch (const FinSaisie&) {
        fin_saisie = true;
    } catch (const SortieFermee&) {
        return 1;
    }
    try {
        if (fin_saisie) {
            ecrire(texte_fin_saisie);
        }
        vider();
    } catch (const SortieFermee&) {
    }
    return statut;
}

}  // namespace console

#include "console/controle.hpp"
#include "console/ecran.hpp"
#include "console/hasard.hpp"
#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"
#include "multiheap/textes.hpp"

namespace multiheap {
namespace {

using console::demander;
using console::random;

constexpr Texte introduction[] = {Texte::intro_taille, Texte::intro_titre,     Texte::intro_nim,
                                  Texte::intro_regles, Texte::intro_marienbad, Texte::intro_tas,
                                  Texte::intro_perdu};
constexpr Texte regles[] = {Texte::regle_joueurs, Texte::regle_paquet, Texte::regle_fin};

// Each answer is stored as the digit typed: the codes must be the digits each question
// offers (the catalogue keeps the digits of every translation).
static_assert(flag_en_cours == 0 && flag_historique == 1 && flag_aide == 2);  // question_affichage
static_assert(config_classique == 1 && config_perso == 2);                    // question_config
static_assert(dernier_gagne == 1 && dernier_perd == 2);                       // question_dernier
static_assert(tour_au_joueur == 1 && tour_a_la_machine == 2);                 // question_premier
static_assert(rejouer_non == 0 && rejouer_oui == 1);                          // question_rejouer
static_assert(recommencer_non == 0 && recommencer_introduction == 1);  // question_recommencer

// The introduction's last sentence names the four classic heaps, largest first.
static_assert(nombre_classique == 4);

void premiere_partie() {
    for (const Texte t : introduction) {
        console::ecrire(texte(t));
    }
    console::ecrire_phrase(texte(Texte::intro_classique),
                           {classique[3], classique[2], classique[1], classique[0]});
    demander(console::type_zero_deux, texte(Texte::question_affichage));
    etat.flag = etat.valeur2;
    for (const Texte t : regles) {
        console::ecrire(texte(t));
    }
    demander(console::type_un_deux, texte(Texte::question_config));
    etat.config = etat.valeur2;
    etat.ntas = 0;
    etat.config == config_classique ? config1() : config2();
    affichage();
    demander(console::type_un_deux, texte(Texte::question_dernier));
    etat.dernier = etat.valeur2;
    etat.rejouer = rejouer_premiere;
}

void restaurer() {
    if (etat.flag == flag_en_cours) {
        console::cls();
    } else {
        console::ecrire(console::separateur);
    }
    etat.ntas = 0;
    etat.njeux = 0;
    etat.moins = 0;
    for (std::int32_t h = 1; h <= N_max; ++h) {
        etat.val[h] = etat.jeux[h][0];
    }
    for (auto& rangee : etat.jeux) {
        for (std::int32_t c = 1; c < taille_table; ++c) {
            rangee[c] = 0;
        }
    }
    remplissage();
    affichage();
}

void questions_rejouer() {
    demander(console::type_oui_non, texte(Texte::question_rejouer));
    etat.rejouer = etat.valeur2;
    etat.recommencer = recommencer_meme_jeu;
    etat.debut = debut_rejeu;
    if (etat.rejouer == rejouer_non) {
        demander(console::type_oui_non, texte(Texte::question_recommencer));
        etat.recommencer = etat.valeur2;
        etat.debut = debut_introduction;
    }
}

std::int32_t demander_nombre(std::string_view prompt) {
    etat.xn = console::xn_accepte_zero;
    demander(console::type_nombre, prompt);
    return etat.valeur0;
}

void effacer_etat() {
    etat.ntas = 0;
    etat.njeux = 0;
    etat.moins = 0;
    for (auto& v : etat.val) {
        v = 0;
    }
    for (std::int32_t h = 1; h < taille_table; ++h) {
        for (auto& c : etat.jeux[h]) {
            c = 0;
        }
    }
}

// The matches to take, at most the largest heap.
void demander_retrait() {
    console::ecrire(
        texte(etat.dernier == dernier_gagne ? Texte::rappel_gagnera : Texte::rappel_perdra));
    console::ecrire(texte(Texte::a_vous));
    etat.maxval1 = 0;
    for (std::int32_t h = 1; h <= etat.N; ++h) {
        if (etat.val[h] > etat.maxval1) {
            etat.maxval1 = etat.val[h];
        }
    }
    do {
        etat.njeux = demander_nombre(texte(Texte::question_nombre));
    } while (etat.njeux > etat.maxval1);
}

// The size of the heap to take them from, until a heap has that size and at least
// njeux matches; false after an interruption.
bool demander_tas() {
    etat.pastas = oui;
    while (etat.tas < etat.njeux || etat.pastas == oui) {
        etat.tas = demander_nombre(texte(Texte::question_paquet));
        teststop();
        if (etat.tour == tour_interrompu) {
            return false;
        }
        etat.pastas = oui;
        for (std::int32_t h = 1; h <= etat.N; ++h) {
            if (etat.val[h] == etat.tas) {
                etat.pastas = non;
            }
        }
    }
    return true;
}

// One of the heaps of the size named, drawn at random, becomes ntas.
void tirer_tas() {
    etat.k = 0;
    for (std::int32_t h = 1; h <= etat.N; ++h) {
        if (etat.val[h] == etat.tas) {
            ++etat.k;
            etat.tirage[etat.k] = h;
        }
    }
    etat.m = random(1, etat.k);
    etat.ntas = etat.tirage[etat.m];
}

}  // namespace

// Unlike singleheap, an interruption is a turn code of its own (tour_interrompu).
std::int32_t teststop() {
    if (etat.njeux == 0 || etat.tas == 0) {
        etat.tour = tour_interrompu;
        console::ecrire(texte(Texte::interruption));
    }
    return 0;
}

// The player's turn: ends with tour_interrompu after an interruption, else with the
// move applied.
std::int32_t tour_joueur() {
    demander_retrait();
    etat.tas = tas_aucun;
    teststop();
    if (etat.tour == tour_interrompu || !demander_tas()) {
        return 0;
    }
    tirer_tas();
    // The heap drawn holds exactly tas matches: the announcement names that size.
    montrer_coup(Texte::coup_joueur);
    etat.tour = tour_a_la_machine;
    testfin();
    return 0;
}

std::int32_t jouer() {
    if (etat.debut == debut_introduction) {
        premiere_partie();
    }
    while (etat.rejouer != rejouer_non) {
        if (etat.rejouer == rejouer_oui) {
            restaurer();
        }
        demander(console::type_un_deux, texte(Texte::question_premier));
        etat.tour = etat.valeur2;
        while (etat.tour != tour_fini) {
            if (etat.tour == tour_au_joueur) {
                tour_joueur();
                if (etat.tour == tour_interrompu) {
                    questions_rejouer();
                    return 0;
                }
            }
            if (etat.tour == tour_a_la_machine) {
                tour_machine();
            }
        }
    }
    questions_rejouer();
    return 0;
}

std::int32_t main() {
    etat.recommencer = recommencer_introduction;
    etat.debut = debut_introduction;
    while (etat.recommencer != recommencer_non) {
        if (etat.recommencer == recommencer_introduction) {
            effacer_etat();
        }
        etat.val[0] = 0;
        etat.ntas = 0;
        etat.njeux = 0;
        etat.moins = 0;
        jouer();
    }
    return 1;
}

}  // namespace multiheap

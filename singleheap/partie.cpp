#include "console/controle.hpp"
#include "console/ecran.hpp"
#include "console/phrase.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"
#include "singleheap/textes.hpp"

namespace singleheap {
namespace {

using console::demander;
using console::ecrire;

constexpr Texte introduction[] = {Texte::intro_taille, Texte::intro_titre, Texte::intro_nim,
                                  Texte::intro_regles};

// Each answer is stored as the digit typed: the codes must be the digits each question
// offers (the catalogue keeps the digits of every translation).
static_assert(flag_en_cours == 0 && flag_historique == 1 && flag_aide == 2);  // question_affichage
static_assert(config_classique == 1 && config_perso == 2);                    // question_config
static_assert(dernier_gagne == 1 && dernier_perd == 2);                       // question_regle
static_assert(tour_au_joueur == 1 && tour_a_la_machine == 2);                 // question_premier
static_assert(rejouer_non == 0 && rejouer_oui == 1);                          // question_rejouer
static_assert(recommencer_non == 0 && recommencer_oui == 1);  // question_recommencer

// The end that the rule names: the last match, the last n matches, or the n-th match.
void nommer_fin(Texte derniere, Texte dernieres, Texte atteinte) {
    console::ecrire_phrase(texte(etat.n == 1 ? derniere
                                 : retrait() ? dernieres
                                             : atteinte,
                                 etat.n),
                           {etat.n});
}

void premiere_partie() {
    for (const Texte t : introduction) {
        ecrire(texte(t));
    }
    console::ecrire_phrase(texte(Texte::intro_classique), {classique_depart});
    ecrire(texte(Texte::intro_joueurs));
    console::ecrire_phrase(texte(Texte::intro_maximum), {classique_jmax});
    ecrire(texte(Texte::intro_regle));
    demander(console::type_zero_deux, texte(Texte::question_affichage));
    etat.flag = etat.valeur2;
    ecrire(texte(Texte::personnalisees));
    demander(console::type_un_deux, texte(Texte::question_config));
    etat.config0 = etat.valeur2;
    if (etat.config0 == config_classique) {
        etat.N = classique_depart;
        etat.n = classique_arrivee;
        etat.jmax = classique_jmax;
        etat.ntas = classique_depart;
    } else {
        config();
    }
    etat.dernier = dernier_non_choisi;
    affichage();
    nommer_fin(Texte::fin_question_derniere, Texte::fin_question_dernieres,
               Texte::fin_question_atteinte);
    demander(console::type_un_deux, texte(Texte::question_regle));
    etat.dernier = etat.valeur2;
    etat.rejouer = rejouer_premiere;
    if (etat.flag == flag_aide) {
        affichage();
    }
}

void entete() {
    console::ecrire_phrase(
        texte(retrait() ? Texte::maximum_retrait : Texte::maximum_ajout, etat.jmax), {etat.jmax});
    if (etat.dernier == dernier_gagne) {
        nommer_fin(Texte::fin_derniere_gagnera, Texte::fin_dernieres_gagnera,
                   Texte::fin_atteinte_gagnera);
    } else {
        nommer_fin(Texte::fin_derniere_perdra, Texte::fin_dernieres_perdra,
                   Texte::fin_atteinte_perdra);
    }
}

// Zero passes, because it is the player's way to interrupt. An addition may overshoot the end: at
// 20 of 21, adding 3 is accepted and ends the game at 23.
bool coup_refuse() {
    return etat.njeux > etat.jmax || (retrait() && etat.njeux > etat.ntas);
}

void tour_joueur() {
    entete();
    ecrire(texte(Texte::a_vous));
    // Asked at least once; jmax + 1 as a first value could leave the 32-bit range.
    do {
        etat.xn = console::xn_accepte_zero;
        demander(console::type_nombre,
                 texte(retrait() ? Texte::question_retrait : Texte::question_ajout));
        etat.njeux = etat.valeur0;
    } while (coup_refuse());
    teststop();
    if (etat.tour == tour_au_joueur) {
        annonce();
    }
}

void tour_machine() {
    entete();
    ecrire(texte(Texte::machine_joue));
    console::pause();
    choixjeu();
    annonce();
}

void questions_rejouer() {
    demander(console::type_oui_non, texte(Texte::question_rejouer));
    etat.rejouer = etat.valeur2;
    etat.recommencer = recommencer_oui;
    etat.debut = debut_rejeu;
    if (etat.rejouer == rejouer_non) {
        demander(console::type_oui_non, texte(Texte::question_recommencer));
        etat.recommencer = etat.valeur2;
        etat.dernier = dernier_non_choisi;
        etat.debut = debut_introduction;
    }
}

}  // namespace

// Unlike multiheap, an interruption simply ends the game (tour_fini) and its replays.
std::int32_t teststop() {
    if (etat.njeux == 0) {
        etat.tour = tour_fini;
        etat.debut = debut_rejeu;
        etat.rejouer = rejouer_non;
        ecrire(texte(Texte::interruption));
    }
    return 0;
}

std::int32_t jouer() {
    if (etat.debut == debut_introduction) {
        premiere_partie();
    }
    while (etat.rejouer != rejouer_non) {
        if (etat.rejouer == rejouer_oui) {
            if (etat.flag == flag_en_cours) {
                console::cls();
            } else {
                ecrire(console::separateur);
            }
            etat.ntas = etat.N;
            affichage();
        }
        demander(console::type_un_deux, texte(Texte::question_premier));
        etat.tour = etat.valeur2;
        while (etat.tour != tour_fini) {
            if (etat.tour == tour_au_joueur) {
                tour_joueur();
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
    etat.recommencer = recommencer_oui;
    etat.debut = debut_introduction;
    etat.dernier = dernier_non_choisi;
    while (etat.recommencer == recommencer_oui) {
        jouer();
    }
    return 1;
}

}  // namespace singleheap

#include "console/controle.hpp"
#include "console/ecran.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"

namespace singleheap {
namespace {

using console::demander;
using console::ecrire;

constexpr const char* introduction[] = {
    " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + [MOLETTE DE LA "
    "SOURIS]. ",
    " \n \n \t JEUX de NIM - Basique. \n",
    " \n \n \t De nombreux jeux de Nim se jouent avec un ou plusieurs tas d'objets (des "
    "allumettes par exemple).",
    " \n \t Chaque joueur modifiant un ou plusieurs tas selon les regles adoptes.",
};
// The rest of the introduction, around the classic game's numbers.
constexpr char intro_depart[] =
    " \n \n \t la configuration classique est celle avec un tas de depart de ";
constexpr char intro_joueurs[] =
    " allumettes. "
    " \n \n \t Il y a 2 joueurs : Vous et la Machine."
    " \n \t Chaque joueur prend, quand c'est son tour, un nombre d'allumettes inferieur ou egal a ";
constexpr char intro_regle[] =
    ". "
    " \n \t On decide avant le debut de la partie, si celui qui prend la derniere allumette, perd "
    "ou gagne. ";
constexpr char question_affichage[] =
    "\n \n \n \t Voulez vous afficher :   Le jeu en cours seul [0] , Toute la partie [1] , De "
    "l'aide pour jouer  [2]  ?  : ";
constexpr char personnalisees[] =
    " \n \n \t Les configurations personnalisees permettent de faire varier les nombres "
    "d'allumettes de depart et d'arrivee, \n \t ainsi que le nombre maximum d'allumettes que l'on "
    "peut enlever a chaque coup. En choisissant un nombre de depart \n \t plus faible que celui "
    "d'arrivee, le jeu se fera en ajoutant des allumettes au lieu de les enlever. ";
constexpr char question_config[] =
    "\n \n \n \t Jeu classique [1]  , Configuration personnalisee [2] ?  ";
constexpr char question_regle[] = "\n \n  \t \t \t Gagnera [1] , Perdra [2]  ?   ";
constexpr char separateur[] =
    " \n \n \n  "
    "**********************************************************************************************"
    " \n ";
constexpr char question_premier[] =
    "\n \n \t Qui joue en premier : Le Joueur [1] ,  La Machine [2]  ?  ";
constexpr char a_vous[] = "\n \n \n C'est a vous de jouer : \n  ";
constexpr char question_retrait[] =
    " \n \n \t Combien d'allumettes voulez-vous retirer [0 pour arreter la partie] ? : ";
constexpr char question_ajout[] =
    " \n \n \t Combien d'allumettes voulez-vous ajouter [0 pour arreter la partie] ? : ";
constexpr char machine_joue[] = "\n \n \n La machine va jouer. \n \n ";
constexpr char interruption[] = "\n \n \t LA PARTIE A ETE INTERROMPUE !  ";
constexpr char question_rejouer[] =
    " \n \n \t Voulez-vous rejouer cette partie : Oui[1]  /  Non[0]  ?   ";
constexpr char question_recommencer[] =
    " \n \n \t Voulez-vous rejouer a ce jeu :  Oui[1] /  Non[0] ?  ";

static_assert(sizeof question_affichage <= console::taille_message);

// Each answer is stored as the digit typed: the codes must be the digits each question offers.
static_assert(flag_en_cours == 0 && flag_historique == 1 && flag_aide == 2);  // question_affichage
static_assert(config_classique == 1 && config_perso == 2);                    // question_config
static_assert(dernier_gagne == 1 && dernier_perd == 2);                       // question_regle
static_assert(tour_au_joueur == 1 && tour_a_la_machine == 2);                 // question_premier
static_assert(rejouer_non == 0 && rejouer_oui == 1);                          // question_rejouer
static_assert(recommencer_non == 0 && recommencer_oui == 1);  // question_recommencer

// The end that the rule names: the last match, the last n matches, or the n-th match.
void nommer_fin(const char* derniere, const char* dernieres, const char* atteinte) {
    if (etat.n == 1) {
        ecrire(derniere);
    } else if (retrait()) {
        ecrire("\n \n \t Celui qui entamera le tas des ");
        ecrire(etat.n);
        ecrire(dernieres);
    } else {
        ecrire("\n \n \t Celui qui atteindra la ");
        ecrire(etat.n);
        ecrire(atteinte);
    }
}

void premiere_partie() {
    for (const char* texte : introduction) {
        ecrire(texte);
    }
    ecrire(intro_depart);
    ecrire(classique_depart);
    ecrire(intro_joueurs);
    ecrire(classique_jmax);
    ecrire(intro_regle);
    demander(console::type_zero_deux, question_affichage);
    etat.flag = etat.valeur2;
    ecrire(personnalisees);
    demander(console::type_un_deux, question_config);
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
    nommer_fin("\n \n \t Celui qui prendra la derniere allumette :  ", " denieres allumettes :  ",
               " eme allumette :   ");
    demander(console::type_un_deux, question_regle);
    etat.dernier = etat.valeur2;
    etat.rejouer = rejouer_premiere;
    if (etat.flag == flag_aide) {
        affichage();
    }
}

void entete() {
    ecrire(retrait() ? " \n \n \t Un joueur peut enlever " : " \n \n \t Un joueur peut ajouter ");
    ecrire(etat.jmax);
    ecrire(" allumettes au maximum.");
    nommer_fin("\n \n \t Celui qui prendra la derniere allumette  ", " denieres allumettes  ",
               " eme allumette  ");
    ecrire(etat.dernier == dernier_gagne ? "gagnera." : "perdra.");
}

bool coup_refuse() {
    return etat.njeux > etat.jmax || (retrait() && etat.njeux > etat.ntas);
}

void tour_joueur() {
    entete();
    ecrire(a_vous);
    // Asked at least once; jmax + 1 as a first value could leave the 32-bit range.
    do {
        etat.xn = console::xn_accepte_zero;
        demander(console::type_nombre, retrait() ? question_retrait : question_ajout);
        etat.njeux = etat.valeur0;
        etat.xn = console::xn_accepte_zero;
    } while (coup_refuse());
    teststop();
    if (etat.tour == tour_au_joueur) {
        annonce();
    }
}

void tour_machine() {
    entete();
    ecrire(machine_joue);
    console::pause();
    choixjeu();
    annonce();
}

void questions_rejouer() {
    demander(console::type_oui_non, question_rejouer);
    etat.rejouer = etat.valeur2;
    etat.recommencer = recommencer_oui;
    etat.debut = debut_rejeu;
    if (etat.rejouer == rejouer_non) {
        demander(console::type_oui_non, question_recommencer);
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
        ecrire(interruption);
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
                ecrire(separateur);
            }
            etat.ntas = etat.N;
            affichage();
        }
        demander(console::type_un_deux, question_premier);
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

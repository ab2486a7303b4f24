#include "console/controle.hpp"
#include "console/ecran.hpp"
#include "console/hasard.hpp"
#include "console/sortie.hpp"
#include "etat.hpp"

namespace multiheap {
namespace {

using console::demander;
using console::random;

constexpr const char* introduction[] = {
    " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + [MOLETTE DE LA "
    "SOURIS]. ",
    " \n \n \t JEUX de NIM - Type Marienbad. \n",
    " \n \n \t De nombreux jeux de Nim se jouent avec un ou plusieurs tas d'objets (des "
    "allumettes par exemple).",
    " \n \t Chaque joueur modifiant un ou plusieurs tas selon les regles adoptees.",
    " \n \n \t Le jeu de Nim classique ou jeu de Marienbad a ete rendu celebre par le film "
    "d'Ernaud Lisaret de 1961 : 'L'annee derniere a Marienbad'.",
    " \n \t Il est constitue de plusieurs tas. Chaque joueur choisit le tas de son choix, et "
    "dans ce tas, prend le nombre d'allumettes de son choix.",
    " \n \t Celui qui prend la derniere allumette a 'perdu' ou a 'gagne', selon la regle adoptee "
    "au depart.",
};
// The last sentence of the introduction, around the classic heaps, largest first.
constexpr char intro_classique[] =
    " \n \n \t Avec ce programme, vous pouvez jouer avec la configuration classique, tas de : ";
constexpr char intro_autre[] = " allumettes, ou choisir une autre configuration.";
constexpr char question_affichage[] =
    "\n \n \n \t Voulez vous afficher :   Seulement le jeu en cours [0] , L'integralite des "
    "parties [1] , L'aide binaire  [2]  ?  : ";
constexpr const char* regles[] = {
    " \n \n \t Il y a 2 joueurs : Vous et la Machine.",
    " \n \t Chaque joueur prend, quand c'est son tour, autant d'allumettes qu'il veut, mais dans "
    "un seul paquet. ",
    " \n \t On decide avant le debut de la partie, si celui qui prend la derniere allumette, perd "
    "ou gagne. ",
};
constexpr char question_config[] =
    "\n \n \n \t Jeu classique [1]  , Configuration personnalisee [2] ?  ";
constexpr char question_dernier[] =
    "\n \n \t Celui qui prend la derniere allumette : Gagne [1] , Perd [2]  ?   ";
constexpr char separateur[] =
    " \n \n \n  "
    "**********************************************************************************************"
    " \n ";
constexpr char question_premier[] =
    "\n \n \t Qui joue le premier : Le Joueur [1] ,  La Machine [2]  ?  ";
constexpr char rappel_regle[] = "\n \t Celui qui prendra la derniere allumette  ";
constexpr char a_vous[] = "\n \n \n  C'est a vous de jouer : \n  ";
constexpr char question_nombre[] =
    " \n \n \t Combien d'allumettes voulez-vous retirer [0 pour arreter la partie] ? : ";
constexpr char question_paquet[] =
    " \n \n \t Dans un paquet en contenant combien [0 pour arreter la partie] ? : ";
constexpr char interruption[] = "\n \n \t LA PARTIE A ETE INTERROMPUE !  ";
constexpr char question_rejouer[] =
    " \n \n \t Voulez-vous rejouer cette partie : Oui[1]  /  Non[0]  ?   ";
constexpr char question_recommencer[] =
    " \n \n \t Voulez-vous rejouer a ce jeu :  Oui[1] /  Non[0] ?  ";

static_assert(sizeof question_affichage <= console::taille_message);

// Each answer is stored as the digit typed: the codes must be the digits each question offers.
static_assert(flag_en_cours == 0 && flag_historique == 1 && flag_aide == 2);  // question_affichage
static_assert(config_classique == 1 && config_perso == 2);                    // question_config
static_assert(dernier_gagne == 1 && dernier_perd == 2);                       // question_dernier
static_assert(tour_au_joueur == 1 && tour_a_la_machine == 2);                 // question_premier
static_assert(rejouer_non == 0 && rejouer_oui == 1);                          // question_rejouer
static_assert(recommencer_non == 0 && recommencer_introduction == 1);  // question_recommencer

void premiere_partie() {
    for (const char* texte : introduction) {
        console::ecrire(texte);
    }
    console::ecrire(intro_classique);
    for (std::int32_t h = nombre_classique; h >= 1; --h) {
        console::ecrire(classique[h - 1]);
        console::ecrire(h > 1 ? " - " : intro_autre);
    }
    demander(console::type_zero_deux, question_affichage);
    etat.flag = etat.valeur2;
    for (const char* texte : regles) {
        console::ecrire(texte);
    }
    demander(console::type_un_deux, question_config);
    etat.config = etat.valeur2;
    etat.ntas = 0;
    etat.config == config_classique ? config1() : config2();
    affichage();
    demander(console::type_un_deux, question_dernier);
    etat.dernier = etat.valeur2;
    etat.rejouer = rejouer_premiere;
}

void restaurer() {
    if (etat.flag == flag_en_cours) {
        console::cls();
    } else {
        console::ecrire(separateur);
    }
    etat.ntas = 0;
    etat.njeux = 0;
    etat.moins = 0;
    for (std::int32_t h = 1; h <= tas_max; ++h) {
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
    demander(console::type_oui_non, question_rejouer);
    etat.rejouer = etat.valeur2;
    etat.recommencer = recommencer_meme_jeu;
    etat.debut = debut_rejeu;
    if (etat.rejouer == rejouer_non) {
        demander(console::type_oui_non, question_recommencer);
        etat.recommencer = etat.valeur2;
        etat.debut = debut_introduction;
    }
}

std::int32_t demander_nombre(const char* prompt) {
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
    console::ecrire(rappel_regle);
    console::ecrire(etat.dernier == dernier_gagne ? "gagnera." : "perdra.");
    console::ecrire(a_vous);
    etat.maxval1 = 0;
    for (std::int32_t h = 1; h <= etat.N; ++h) {
        if (etat.val[h] > etat.maxval1) {
            etat.maxval1 = etat.val[h];
        }
    }
    do {
        etat.njeux = demander_nombre(question_nombre);
    } while (etat.njeux > etat.maxval1);
}

// The size of the heap to take them from, until a heap has that size and at least
// njeux matches; false after an interruption.
bool demander_paquet() {
    etat.pastas = oui;
    while (etat.tas < etat.njeux || etat.pastas == oui) {
        etat.tas = demander_nombre(question_paquet);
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
void tirer_paquet() {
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
        console::ecrire(interruption);
    }
    return 0;
}

// The player's turn: ends with tour_interrompu after an interruption, else with the
// move applied.
std::int32_t tour_joueur() {
    demander_retrait();
    etat.tas = tas_aucun;
    teststop();
    if (etat.tour == tour_interrompu || !demander_paquet()) {
        return 0;
    }
    tirer_paquet();
    // The heap drawn holds exactly tas matches: the announcement names that size.
    montrer_coup("\n \n \t Le joueur va enlever ");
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
        demander(console::type_un_deux, question_premier);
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

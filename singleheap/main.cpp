#include "console/options.hpp"
#include "etat.hpp"

namespace {

constexpr console::Programme programme{
    "singleheap",
    "Jeu de Nim a un seul tas en console, contre la machine : le tas va d'un\n"
    "nombre de depart a un nombre d'arrivee (16 et 1 en classique), et chaque\n"
    "joueur enleve, ou ajoute si le depart est plus petit, de 1 a un maximum\n"
    "d'allumettes (3 en classique) ; celui qui atteint la fin gagne ou perd,\n"
    "selon la regle choisie.\n"
    "\n"
    "Sans argument, le jeu commence : repondez a chaque question par une ligne.\n"
    "Pour jouer, donnez le nombre d'allumettes de votre coup ; 0 arrete la\n"
    "partie. Voir singleheap(6).\n"};

}  // namespace

int main(int argc, char** argv) {
    return console::demarrer(programme, argc, argv, singleheap::main);
}

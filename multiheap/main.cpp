#include "console/options.hpp"
#include "etat.hpp"

namespace {

constexpr console::Programme programme{
    "multiheap",
    "Jeu de Nim de Marienbad en console, contre la machine : plusieurs paquets\n"
    "d'allumettes, les 1, 3, 5 et 7 classiques ou de 1 a 50 paquets a votre choix.\n"
    "A son tour, chaque joueur prend autant d'allumettes qu'il veut dans un seul\n"
    "paquet ; celui qui prend la derniere gagne ou perd, selon la regle choisie.\n"
    "\n"
    "Sans argument, le jeu commence : repondez a chaque question par une ligne.\n"
    "Pour jouer, donnez le nombre d'allumettes a retirer, puis la taille du\n"
    "paquet ou les prendre ; 0 arrete la partie. Voir multiheap(6).\n"};

}  // namespace

int main(int argc, char** argv) {
    return console::demarrer(programme, argc, argv, multiheap::main);
}

#include "lancer.hpp"

#include "entree.hpp"
#include "sortie.hpp"

namespace console {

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

#include "lancer.hpp"

#include "console/textes.hpp"
#include "entree.hpp"
#include "sortie.hpp"
#include "terminal.hpp"

namespace console {

namespace {

// Runs the routine, then writes what remains; at end of input, fin_saisie first.
int executer(int (*routine)()) {
    // Stays 1 when FinSaisie interrupts the routine, since the assignment below never completes.
    int statut = 1;
    bool fin_saisie = false;
    try {
        statut = routine();
    } catch (const FinSaisie&) {
        fin_saisie = true;
    } catch (const SortieFermee&) {
        // Output is gone, so no closing text is attempted.
        return 1;
    }
    try {
        if (fin_saisie) {
            ecrire(texte(Texte::fin_saisie));
        }
        vider();
    } catch (const SortieFermee&) {
    }
    return statut;
}

}  // namespace

int lancer(int (*routine)()) {
    const int statut = executer(routine);
    terminal().finir(statut);
    return statut;
}

}  // namespace console

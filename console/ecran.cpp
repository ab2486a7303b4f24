#include "ecran.hpp"

#include "console/textes.hpp"
#include "sortie.hpp"
#include "terminal.hpp"

namespace console {

// The dialogue alone decides when its output goes out: the terminal only shows and waits.
void pause() {
    Terminal& t = terminal();
    if (t.pause_attend()) {
        vider();
        t.attendre_touche(texte(Texte::invitation_pause));
    }
}

void cls() {
    Terminal& t = terminal();
    if (t.cls_efface()) {
        vider();
        t.cls();
    }
}

}  // namespace console

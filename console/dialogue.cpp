#include "dialogue.hpp"

namespace console {
namespace {

Dialogue* inscrit = nullptr;

}  // namespace

Dialogue& dialogue() {
    static Dialogue propre;
    return inscrit != nullptr ? *inscrit : propre;
}

void inscrire_dialogue(Dialogue& enregistrement) {
    inscrit = &enregistrement;
}

}  // namespace console

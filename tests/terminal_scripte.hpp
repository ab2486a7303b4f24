#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/lancer.hpp"
#include "console/terminal.hpp"

namespace essai {

// A terminal that plays a script: the input comes from a string, in pieces of at
// most `morceau` bytes a read, and everything written lands in `transcript`, with
// "<pause>" and "<CLS>" where the screen commands fall.
class TerminalScripte final : public console::Terminal {
  public:
    explicit TerminalScripte(std::string script, bool interactive = false,
                             std::size_t morceau = 1 << 16)
        : script_(std::move(script)), interactive_(interactive), morceau_(morceau) {}

    std::size_t lire(char* tampon, std::size_t taille) override;
    bool ecrire(const char* donnees, std::size_t taille) override;
    bool ecrire_erreur(const char* donnees, std::size_t taille) override {
        erreurs.append(donnees, taille);
        return true;
    }
    bool entree_interactive() const override { return interactive_; }
    bool sait_ecrire(std::string_view texte) const override {
        return illisible.empty() || texte.find(illisible) == std::string_view::npos;
    }
    void oublier_frappe() override { ++oublis; }
    bool pause_attend() const override { return true; }
    bool cls_efface() const override { return true; }
    void attendre_touche(std::string_view invitation) override;
    void cls() override;
    void finir(int statut) override {
        ++fins;
        statut_fin = statut;
        ecrit_a_la_fin = transcript.size();
    }

    std::string transcript;
    std::string erreurs;       // what went to standard error
    std::size_t lectures = 0;  // reads made, the last one at end of input included
    std::size_t oublis = 0;
    bool sortie_fermee = false;      // when set, every write fails
    int erreur_sortie = 0;           // and leaves this in errno
    std::string illisible;           // when set, a text that holds it cannot be shown
    std::size_t fins = 0;            // calls of finir
    int statut_fin = -1;             // the status the last one gave
    std::size_t ecrit_a_la_fin = 0;  // the transcript's size then

  private:
    std::string script_;
    std::size_t position_ = 0;
    bool interactive_;
    std::size_t morceau_;
};

// Runs a routine on a scripted terminal and returns what it wrote, "<fin>" after
// it when the script ran out at a question.
std::string transcript(std::int32_t (*routine)(), const std::string& script = "");

}  // namespace essai

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/lancer.hpp"
#include "console/terminal.hpp"
#include "console/textes.hpp"
#include "tests/lecture_scriptee.hpp"

namespace essai {

// Plays the fuzzer's bytes as the input. The output is counted, not kept: past
// `plafond` bytes (a heap of a billion matches draws gigabytes) the output is
// reported gone, which ends the run through the closed-output path.
class TerminalFuzz final : public console::Terminal {
  public:
    TerminalFuzz(const std::uint8_t* donnees, std::size_t taille)
        : donnees_(reinterpret_cast<const char*>(donnees)), taille_(taille) {}

    std::size_t lire(char* tampon, std::size_t taille) override {
        return lire_un_morceau({donnees_, taille_}, position_, tampon, taille, 97);
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        if (ecrit + taille > plafond) {
            coupee = true;
            return false;
        }
        ecrit += taille;
        // Keep the last bytes written, to check how the run ended.
        const std::size_t garde = std::min(taille, sizeof fin);
        std::memmove(fin, fin + garde, sizeof fin - garde);
        std::memcpy(fin + sizeof fin - garde, donnees + taille - garde, garde);
        return true;
    }

    bool ecrire_erreur(const char* /*donnees*/, std::size_t /*taille*/) override { return true; }

    bool entree_interactive() const override { return false; }
    void oublier_frappe() override {}
    bool pause_attend() const override { return false; }
    bool cls_efface() const override { return false; }
    void attendre_touche(std::string_view /*invitation*/) override {}
    void cls() override {}

    bool finit_par(std::string_view texte) const {
        return texte.size() <= sizeof fin &&
               std::string_view(fin + sizeof fin - texte.size(), texte.size()) == texte;
    }

    // How a game may end: after its last question, at the end of input, or with an
    // output that went away.
    bool fin_reguliere(std::string_view derniere_question) const {
        return coupee || finit_par(console::texte(console::Texte::fin_saisie)) ||
               finit_par(derniere_question);
    }

    static constexpr std::size_t plafond = std::size_t{16} << 20;
    std::size_t ecrit = 0;
    bool coupee = false;  // a write was refused
    char fin[128] = {};

  private:
    const char* donnees_;
    std::size_t taille_;
    std::size_t position_ = 0;
};

// The generator's state from the first four bytes, the rest being the script.
inline std::uint32_t graine(const std::uint8_t*& donnees, std::size_t& taille) {
    std::uint32_t g = 1;
    if (taille >= 4) {
        std::memcpy(&g, donnees, 4);
        donnees += 4;
        taille -= 4;
    }
    return g;
}

}  // namespace essai

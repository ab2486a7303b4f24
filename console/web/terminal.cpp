// The system's streams in a browser page: the page's own console (console/web/),
// which shows the text, sends each answer line and each key or tap. The two waits,
// for a line and for a key, suspend the game through Asyncify until the page has
// the answer, so the dialogue stays synchronous as on the other platforms.
#include "console/terminal.hpp"

#include <emscripten.h>

#include <string>

// The page's side, `Nim` in console/web/page.js.
EM_JS(void, nim_ecrire, (const char* donnees, std::size_t taille),
      { Nim.ecrire(HEAPU8.subarray(donnees, donnees + taille)); });
EM_ASYNC_JS(std::size_t, nim_lire, (char* tampon, std::size_t taille), {
    const octets = await Nim.lire(taille);
    HEAPU8.set(octets, tampon);
    return octets.length;
});
EM_ASYNC_JS(void, nim_touche, (), { await Nim.touche(); });
EM_JS(void, nim_effacer, (), { Nim.effacer(); });
EM_JS(void, nim_oublier, (), { Nim.oublier(); });
EM_JS(void, nim_finir, (int statut), { Nim.finir(statut); });
// The candidates' list, whatever its length: its size in bytes first, then its bytes.
EM_JS(std::size_t, nim_taille_des_langues, (), { return lengthBytesUTF8(Nim.langues()); });
EM_JS(void, nim_langues, (char* tampon, std::size_t taille),
      { stringToUTF8(Nim.langues(), tampon, taille); });
EM_JS(void, nim_langue, (const char* code), { Nim.langue(UTF8ToString(code)); });

namespace console {
namespace {

class TerminalWeb final : public Terminal {
  public:
    // A line typed at the page, its line end included; the page never ends.
    std::size_t lire(char* tampon, std::size_t taille) override { return nim_lire(tampon, taille); }

    bool ecrire(const char* donnees, std::size_t taille) override {
        nim_ecrire(donnees, taille);
        return true;
    }

    // The page's console shows both streams, as a terminal does.
    bool ecrire_erreur(const char* donnees, std::size_t taille) override {
        return ecrire(donnees, taille);
    }

    bool entree_interactive() const override { return true; }
    void oublier_frappe() override { nim_oublier(); }
    bool pause_attend() const override { return true; }
    bool cls_efface() const override { return true; }

    void cls() override { nim_effacer(); }

    void finir(int statut) override { nim_finir(statut); }

  protected:
    void attendre_touche(std::string_view invitation) override {
        nim_oublier();
        nim_ecrire(invitation.data(), invitation.size());
        nim_touche();
        nim_ecrire("\n", 1);
    }

  public:
    Locale variables_de_locale() const override { return {}; }

    // The page's `lang` parameter, then the browser's languages, read whole: a list
    // cut short would lose the candidates at its end, which the index still reads.
    std::string_view langues_du_systeme() const override {
        static std::string langues;
        const std::size_t taille = nim_taille_des_langues();
        langues.assign(taille + 1, '\0');  // stringToUTF8 ends the bytes with a zero
        nim_langues(langues.data(), langues.size());
        langues.resize(taille);
        return langues;
    }

    void adopter_langue(Langue langue) override {
        nim_langue(std::string(code_de(langue)).c_str());
    }
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalWeb systeme;
    return systeme;
}

}  // namespace console

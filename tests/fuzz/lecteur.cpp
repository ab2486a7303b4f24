// The prompted reader on the fuzzer's bytes: every accepted answer must be one
// that the answer types allow, checked here against a plain reading of the rules.
#include <cstdlib>
#include <string_view>

#include "console/controle.hpp"
#include "console/dialogue.hpp"
#include "console/entree.hpp"
#include "console/essai.hpp"
#include "console/sortie.hpp"
#include "terminal_fuzz.hpp"

namespace {
// The core's own record: this program puts none of its own in place.
console::Dialogue& enregistrement = console::dialogue();

// The number a line of type 9 stands for, or -1 when the line is not a number.
long long nombre(std::string_view ligne) {
    // Zero has this one spelling: "+0" and "00" go on to the first-digit test below and give -1.
    if (ligne == "0") {
        return 0;
    }
    if (!ligne.empty() && ligne.front() == '+') {
        ligne.remove_prefix(1);
    }
    // Ten digits at most, the sign not counted, keep v far inside a long long. 2147483648 passes
    // here and is turned down by the last line.
    if (ligne.empty() || ligne.front() < '1' || ligne.front() > '9' || ligne.size() > 10) {
        return -1;
    }
    long long v = 0;
    for (const char c : ligne) {
        if (c < '0' || c > '9') {
            return -1;
        }
        v = v * 10 + (c - '0');
    }
    return v <= 2147483647 ? v : -1;
}

void verifier(bool condition) {
    // An abort is what the fuzzer records as a failure, and unlike assert it stays in a build with
    // NDEBUG.
    if (!condition) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    essai::TerminalFuzz t(donnees, taille);
    console::brancher(t);
    enregistrement = console::Dialogue{};
    // Five types against two settings of xn make a cycle of ten questions: a number is asked with
    // zero refused at questions 1 and 3, and with zero accepted at 6 and 8.
    constexpr std::int32_t types[] = {console::type_oui_non, console::type_nombre,
                                      console::type_un_deux, console::type_nombre,
                                      console::type_zero_deux};
    try {
        // The loop has no exit of its own: the end of the input or a closed output leaves it by an
        // exception, caught below as a normal end.
        for (int question = 0;; ++question) {
            const std::int32_t type = types[question % 5];
            enregistrement.xn =
                question % 2 == 0 ? console::xn_accepte_zero : console::xn_refuse_zero;
            console::controle(type, "?");
            const std::string_view ligne(enregistrement.entree,
                                         static_cast<std::size_t>(enregistrement.l1));
            verifier(enregistrement.l1 >= 1 && enregistrement.l1 <= console::taille_entree);
            if (type == console::type_nombre) {
                verifier(nombre(ligne) == enregistrement.valeur0);
                verifier(enregistrement.xn != console::xn_refuse_zero ||
                         enregistrement.valeur0 != 0);
            } else {
                // The allowed digits are 0 to 1 for type_oui_non, 1 to 2 for type_un_deux and 0 to
                // 2 for type_zero_deux.
                const char plus_petit = type == console::type_un_deux ? '1' : '0';
                const char plus_grand = type == console::type_oui_non ? '1' : '2';
                verifier(ligne.size() == 1 && ligne[0] >= plus_petit && ligne[0] <= plus_grand);
                verifier(enregistrement.valeur2 == ligne[0] - '0');
            }
        }
    } catch (const console::FinSaisie&) {
    } catch (const console::SortieFermee&) {
    }
    return 0;
}

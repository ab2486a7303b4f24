// The system's streams on Windows: the C runtime's descriptors 0 and 1 and the
// command interpreter's own "pause" and "CLS". Input stays in text mode, so CR LF
// arrives as a line end; output is binary, so the texts go out byte for byte as
// on POSIX (the console starts a new line at a line feed alone).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "terminal.hpp"

namespace console {
namespace {

class TerminalWindows final : public Terminal {
  public:
    TerminalWindows() : entree_terminal_(::_isatty(0) != 0) { ::_setmode(1, _O_BINARY); }

    std::size_t lire(char* tampon, std::size_t taille) override {
        const int n = ::_read(0, tampon, static_cast<unsigned>(taille));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        while (taille > 0) {
            const int n = ::_write(1, donnees, static_cast<unsigned>(taille));
            if (n <= 0) {
                return false;
            }
            donnees += n;
            taille -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool entree_interactive() const override { return entree_terminal_; }

    void oublier_frappe() override { ::FlushConsoleInputBuffer(::GetStdHandle(STD_INPUT_HANDLE)); }

    bool pause_attend() const override { return true; }
    bool cls_efface() const override { return true; }

    void pause() override { static_cast<void>(std::system("pause")); }

    void cls() override { static_cast<void>(std::system("CLS")); }

  private:
    bool entree_terminal_;
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalWindows systeme;
    return systeme;
}

}  // namespace console

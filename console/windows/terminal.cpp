// The system's streams on Windows: the C runtime's descriptors 0, 1 and 2, all in
// binary mode so that the reader alone decides what ends a line and the texts go
// out byte for byte as on POSIX (the console starts a new line at a line feed
// alone); the console API for "pause" and "CLS", and no command interpreter.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "console/touche.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

bool est_console(HANDLE h) {
    DWORD mode = 0;
    return ::GetConsoleMode(h, &mode) != 0;
}

// A key press: a key going down that gives a character, or a navigation or function
// key. Releases, Shift, Ctrl or Alt alone, mouse, focus and size events are not.
bool est_touche(const INPUT_RECORD& e) {
    if (e.EventType != KEY_EVENT || !e.Event.KeyEvent.bKeyDown) {
        return false;
    }
    const WORD vk = e.Event.KeyEvent.wVirtualKeyCode;
    const bool navigation =
        (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_ESCAPE;
    const bool fonction = vk >= VK_F1 && vk <= VK_F24;
    return e.Event.KeyEvent.uChar.UnicodeChar != 0 || navigation || fonction;
}

// Hands a key press's character to the decoder as UTF-8 bytes. Only their shape
// counts there, so a surrogate pair goes as the lead and continuation bytes of a
// four-byte character.
void donner(Touche& touche, wchar_t c) {
    const auto u = static_cast<unsigned>(c);
    const auto octet = [&touche](unsigned v) { touche.ajouter(static_cast<unsigned char>(v)); };
    if (u < 0x80) {
        octet(u);
    } else if (u < 0x800) {
        octet(0xc0 | (u >> 6));
        octet(0x80 | (u & 0x3f));
    } else if (u >= 0xd800 && u <= 0xdbff) {
        octet(0xf0);
        octet(0x90);
    } else if (u >= 0xdc00 && u <= 0xdfff) {
        octet(0x80);
        octet(0x80);
    } else {
        octet(0xe0 | (u >> 12));
        octet(0x80 | ((u >> 6) & 0x3f));
        octet(0x80 | (u & 0x3f));
    }
}

// Alt held, not AltGr (which a console reports as right Alt with left Ctrl). Wine's
// console reads the ESC before a terminal's sequence as Alt held with its rest.
bool avec_alt(DWORD etat) {
    return (etat & LEFT_ALT_PRESSED) != 0 ||
           ((etat & RIGHT_ALT_PRESSED) != 0 && (etat & LEFT_CTRL_PRESSED) == 0);
}

// To a console, the UTF-8 text as wide characters, which it shows in any code
// page; a character cut by the end of a write waits in `reste` for the next one.
bool ecrire_console(HANDLE console, std::string& reste, std::string_view texte) {
    std::string tout = reste + std::string(texte);
    const std::size_t fin = utf8::entiers(tout);
    reste = tout.substr(fin);
    if (fin == 0) {
        return true;
    }
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, tout.data(), static_cast<int>(fin), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, tout.data(), static_cast<int>(fin), large.data(), n);
    const wchar_t* p = large.data();
    DWORD a_ecrire = static_cast<DWORD>(large.size());
    while (a_ecrire > 0) {
        DWORD ecrits = 0;
        if (::WriteConsoleW(console, p, a_ecrire, &ecrits, nullptr) == 0 || ecrits == 0) {
            return false;
        }
        p += ecrits;
        a_ecrire -= ecrits;
    }
    return true;
}

// To a file or a pipe, the bytes as they are: UTF-8.
bool ecrire_octets(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        const int n = ::_write(fd, donnees, static_cast<unsigned>(taille));
        if (n <= 0) {
            return false;
        }
        donnees += n;
        taille -= static_cast<std::size_t>(n);
    }
    return true;
}

// An output stream: the console's wide characters where it is one, else UTF-8.
struct Flux {
    explicit Flux(DWORD quel, int descripteur)
        : handle(::GetStdHandle(quel)), fd(descripteur), console(est_console(handle)) {
        ::_setmode(fd, _O_BINARY);
    }

    bool ecrire(const char* donnees, std::size_t taille) {
        return console ? ecrire_console(handle, reste, {donnees, taille})
                       : ecrire_octets(fd, donnees, taille);
    }

    HANDLE handle;
    int fd;
    bool console;
    std::string reste;  // the start of a character cut by the end of the last write to the console
};

class TerminalWindows final : public Terminal {
  public:
    TerminalWindows()
        : entree_(::GetStdHandle(STD_INPUT_HANDLE)),
          entree_console_(est_console(entree_)),
          sortie_(STD_OUTPUT_HANDLE, 1),
          erreur_(STD_ERROR_HANDLE, 2) {
        ::_setmode(0, _O_BINARY);
    }

    std::size_t lire(char* tampon, std::size_t taille) override {
        const int n = ::_read(0, tampon, static_cast<unsigned>(taille));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    bool ecrire(const char* donnees, std::size_t taille) override {
        return sortie_.ecrire(donnees, taille);
    }

    bool ecrire_erreur(const char* donnees, std::size_t taille) override {
        return erreur_.ecrire(donnees, taille);
    }

    bool entree_interactive() const override { return entree_console_; }

    void oublier_frappe() override { ::FlushConsoleInputBuffer(entree_); }

    // Off a console both commands do nothing, as on POSIX through a pipe.
    bool pause_attend() const override { return entree_console_; }
    bool cls_efface() const override { return sortie_.console; }

    // The user's interface language, after the locale variables (as Wine passes
    // them): its tag ("de-DE"), which the list of languages matches.
    std::string_view langues_du_systeme() const override {
        static char tag[LOCALE_NAME_MAX_LENGTH];
        wchar_t nom[LOCALE_NAME_MAX_LENGTH] = {};
        const LCID lcid = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
        if (::LCIDToLocaleName(lcid, nom, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
            return {};
        }
        std::size_t i = 0;
        for (; nom[i] != 0 && nom[i] < 0x80 && i + 1 < sizeof tag; ++i) {
            tag[i] = static_cast<char>(nom[i]);  // a tag is ASCII
        }
        tag[i] = '\0';
        return tag;
    }

    void cls() override {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (::GetConsoleScreenBufferInfo(sortie_.handle, &info) == 0) {
            return;
        }
        const DWORD cases = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        const COORD origine{0, 0};
        DWORD faites = 0;
        ::FillConsoleOutputCharacterA(sortie_.handle, ' ', cases, origine, &faites);
        ::FillConsoleOutputAttribute(sortie_.handle, info.wAttributes, cases, origine, &faites);
        ::SetConsoleCursorPosition(sortie_.handle, origine);
    }

    // Ctrl-C stays with the console's own handler: it ends the program here too. The
    // characters of the key presses go through the same decoder as a terminal's
    // bytes on POSIX: a console that passes a terminal's input on as characters
    // (Wine's, the virtual-terminal input mode) sends a mouse or focus report as
    // key presses, which end no wait there either.
    void attendre_touche(std::string_view invitation) override {
        ::FlushConsoleInputBuffer(entree_);
        static_cast<void>(ecrire(invitation.data(), invitation.size()));
        Touche touche;
        for (;;) {
            const int ms = touche.delai_ms();
            const DWORD pret =
                ::WaitForSingleObject(entree_, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
            if (pret == WAIT_TIMEOUT && touche.etat() != Touche::Etat::aucune) {
                break;  // nothing more came with the key, or its first byte was alone
            }
            INPUT_RECORD e{};
            DWORD lus = 0;
            if (pret != WAIT_OBJECT_0 || ::ReadConsoleInputW(entree_, &e, 1, &lus) == 0) {
                break;  // the console is gone: the next read ends the dialogue
            }
            if (lus != 1 || !est_touche(e)) {
                continue;
            }
            if (const wchar_t c = e.Event.KeyEvent.uChar.UnicodeChar; c != 0) {
                if (avec_alt(e.Event.KeyEvent.dwControlKeyState)) {
                    touche.ajouter(0x1b);  // as a terminal sends Alt and a key
                }
                donner(touche, c);
            } else {
                touche.ajouter_touche();
            }
        }
        static_cast<void>(ecrire("\n", 1));
    }

  private:
    HANDLE entree_;
    bool entree_console_;
    Flux sortie_;
    Flux erreur_;  // its own cut character: the two streams never mix
};

}  // namespace

Terminal& terminal_systeme() {
    static TerminalWindows systeme;
    return systeme;
}

}  // namespace console

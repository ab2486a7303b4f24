#pragma once

#include <cstddef>
#include <string_view>

#include "langue.hpp"

namespace console {

// The process's streams and screen as the dialogue sees them. The programs run on
// the system's own; tests plug in a scripted one to drive a whole dialogue in-process.
// A terminal only reads, writes, shows and waits: the dialogue owns the buffers and
// flushes them before it asks for a screen command. Its members are the device's
// side of the dialogue's routines of the same concern: the dialogue's `ecrire`
// (sortie.hpp) fills a buffer, which goes out through the terminal's; the
// dialogue's `pause` and `cls` (ecran.hpp), the screen commands "pause" and "CLS",
// decide whether to wait or clear and write what they hold first, and the
// terminal's attendre_touche and cls then wait and clear.
class Terminal {
  public:
    virtual ~Terminal() = default;
    // Reads at most `taille` bytes; 0 means end of input or a read error.
    virtual std::size_t lire(char* tampon, std::size_t taille) = 0;
    // Writes all the bytes to the device, now; false when the output is gone.
    virtual bool ecrire(const char* donnees, std::size_t taille) = 0;
    // The same to standard error, in the same character set as standard output,
    // with its own state: a character cut by the end of one write waits for the
    // next write to the same stream.
    virtual bool ecrire_erreur(const char* donnees, std::size_t taille) = 0;
    // Whether the output shows every character of the UTF-8 `texte`, none of them
    // as "?": a console that takes wide characters, a file or a pipe that gets
    // UTF-8, and a page do; a POSIX locale's character set may not.
    virtual bool sait_ecrire(std::string_view /*texte*/) const { return true; }
    // Whether standard input is a terminal: type-ahead is dropped before a question.
    virtual bool entree_interactive() const = 0;
    // Drops what the device holds that the program has not read yet.
    virtual void oublier_frappe() = 0;
    // Whether "pause" waits for a key here, and "CLS" clears a screen.
    virtual bool pause_attend() const = 0;
    virtual bool cls_efface() const = 0;
    // "pause" where it waits: drops what was typed ahead, shows the invitation as
    // soon as a key can be taken, takes one key press and ends the invitation's
    // line. Where no wait can begin (a terminal gone) it shows nothing; a test's
    // terminal marks the pause instead.
    virtual void attendre_touche(std::string_view invitation) = 0;
    // "CLS" where it clears: the screen cleared.
    virtual void cls() = 0;
    // The program ends with `statut`, all its output written. A page says so; a
    // process's end says it elsewhere.
    virtual void finir(int /*statut*/) {}
    // The locale variables (LC_ALL, LC_MESSAGES, LANG, LANGUAGE): the process's
    // environment; none in a page, whose environment emscripten makes up.
    virtual Locale variables_de_locale() const;
    // The platform's own languages, colon-separated, after the locale variables:
    // the interface's on Windows, the browser's in a page; none elsewhere.
    virtual std::string_view langues_du_systeme() const { return {}; }
    // The language chosen from them, once: a page puts its own texts in it.
    virtual void adopter_langue(Langue /*langue*/) {}
};

// The system's own streams and screen.
Terminal& terminal_systeme();

// The active terminal: the system's, unless another was put in its place, as a
// test puts its own with brancher (essai.hpp).
Terminal& terminal();

}  // namespace console

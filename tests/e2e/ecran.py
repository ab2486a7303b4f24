"""What a pseudo-terminal shows a program's player, read as it comes: shared by the
drivers of the POSIX terminal (terminal_*.py) and of the Windows console (wine.py)."""
import os
import select
import time

from tests.e2e.fixtures import texte

INVITATION = texte("invitation_pause")
# What "CLS" writes on a terminal that can clear (console/posix/terminal.cpp).
EFFACEMENT = b"\x1b[H\x1b[2J\x1b[3J"

# What a terminal sends when a program left its reports on, each event 50 ms
# apart: none of them is a key.
RAPPORTS = [
    ("clic X10", [b"\x1b[M !!", b"\x1b[M#!!"]),
    ("clic X10 loin du coin", [b"\x1b[M \xff\xc3", b"\x1b[M#\xff\xc3"]),
    ("clic SGR", [b"\x1b[<0;12;5M", b"\x1b[<0;12;5m"]),
    ("clic droit SGR", [b"\x1b[<2;12;5M", b"\x1b[<2;12;5m"]),
    ("trois crans de molette SGR", [b"\x1b[<65;12;5M"] * 3),
    ("trois crans de molette X10", [b"\x1b[Ma!!"] * 3),
    ("glisser SGR", [b"\x1b[<0;1;1M", b"\x1b[<32;2;1M", b"\x1b[<32;3;1M", b"\x1b[<0;3;1m"]),
    ("clic urxvt", [b"\x1b[32;12;5M", b"\x1b[35;12;5M"]),
    ("focus", [b"\x1b[I", b"\x1b[O", b"\x1b[I"]),
    ("relachement kitty", [b"\x1b[97;1:3u"]),
]


class Ecran:
    """The master side of a pseudo-terminal; `lu` holds all it has shown."""

    def __init__(self, maitre):
        self.maitre = maitre
        self.lu = b""
        self.position = 0  # the end of the last match of attendre
        self.montre = 0  # the end of what the last calme returned

    def lire(self, delai):
        """Reads what comes within `delai` seconds; stops early if the terminal closes."""
        fin = time.monotonic() + delai
        while (reste := fin - time.monotonic()) > 0:
            prets, _, _ = select.select([self.maitre], [], [], reste)
            if prets:
                try:
                    morceau = os.read(self.maitre, 65536)
                except OSError:
                    return
                if not morceau:
                    return
                self.lu += morceau

    def attendre(self, motif, delai=10.0):
        """Waits for `motif` past the end of the previous match."""
        fin = time.monotonic() + delai
        while motif not in self.lu[self.position:]:
            if time.monotonic() > fin:
                raise AssertionError(f"never saw {motif!r}; saw {self.lu[-300:]!r}")
            self.lire(min(0.2, max(0.0, fin - time.monotonic())))
        self.position = self.lu.index(motif, self.position) + len(motif)

    def calme(self, delai=0.3):
        """What came after the last match of attendre (or the last calme), and what
        arrives within a short delay: nothing, while the program waits. What a
        read brought past the match counts too: it came after it."""
        debut = max(self.position, self.montre)
        self.lire(delai)
        self.montre = len(self.lu)
        return self.lu[debut:]

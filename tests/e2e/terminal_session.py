"""The pseudo-terminal cases' shared part: the program under a small job-control
shell in a new pseudo-terminal (Session), the checks every case makes, the
games' questions and the games they play, and the command line of each group's
driver (terminal_*.py, a group of cases each).

The pause program writes A, waits for a key, writes B, waits again, then writes
C. Each case checks what the player sees and that the terminal's settings come
back exactly as they were. A case that this machine cannot set up returns SAUT,
and its driver exits with that status 77, a skip.
"""
import fcntl
import os
import pty
import resource
import select
import signal
import sys
import termios
import time

from tests.e2e.ecran import INVITATION, Ecran
from tests.e2e.fixtures import derniere_ligne, fixer_la_locale, nom_de_cas, texte

SAUT = 77  # the status of a case this machine cannot set up


def coquille(programme, esclave, rapport, fin, commandes, options):
    """The child side: a tiny job-control shell that runs the program in the foreground.

    A program alone in its session would be an orphaned process group, whose stop
    signals the kernel discards; under this shell Ctrl-Z stops it as under a real one.
    Reports the program's pid, then at every stop the signal that stopped it (one
    byte), on the pipe `rapport`; at the end, the program's wait status as waitpid
    gave it, on the pipe `fin`, so that a death by a signal is told from an exit
    with the status a shell shows for it. At a stop it takes the terminal back, as
    a shell does, and reads what to do on the pipe `commandes`: 'f' as `fg`, 'b' as
    `bg`, 't' as `kill %1` (SIGTERM, then SIGCONT, the terminal kept). With
    `remet_ses_reglages`, it also puts its own settings back at a stop, as bash does.
    """
    os.setsid()
    fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)  # a test may hang the terminal up
    for fd in (0, 1, 2):
        os.dup2(esclave, fd)
    # The terminal is `esclave` below, whatever standard input and output are.
    if options["sortie"] is not None:
        os.dup2(options["sortie"], 1)
    if options["entree"] is not None:
        os.dup2(options["entree"], 0)
    if options["non_bloquant"]:
        os.set_blocking(0, False)
    les_siens = termios.tcgetattr(esclave)
    jeu = os.fork()
    if jeu == 0:
        # As a shell does, both sides give the job its group and the terminal, so
        # that it holds them before it runs, whichever side gets there first.
        os.setpgid(0, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(esclave, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        # Python ignores the first two, this shell the third; a shell starts its jobs
        # with every default action.
        for numero in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGHUP):
            signal.signal(numero, signal.SIG_DFL)
        for numero in options["ignores"]:
            signal.signal(numero, signal.SIG_IGN)
        signal.pthread_sigmask(signal.SIG_BLOCK, options["bloques"])
        # The whole locale is the case's: none of the developer's variables reach it.
        fixer_la_locale(options["environnement"])
        if options["entree_en_ecriture"]:
            os.dup2(os.open(os.ttyname(esclave), os.O_WRONLY), 0)
        commande = options["prefixe"] + [programme]
        os.execvp(commande[0], commande)
    try:
        os.setpgid(jeu, jeu)
    except PermissionError:
        pass  # the job has done it and started its program already
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(esclave, jeu)
    os.write(rapport, f"{jeu}\n".encode())
    while True:
        _, etat = os.waitpid(jeu, os.WUNTRACED)
        if os.WIFSTOPPED(etat):
            os.tcsetpgrp(esclave, os.getpgrp())
            if options["remet_ses_reglages"]:
                termios.tcsetattr(esclave, termios.TCSADRAIN, les_siens)
            os.write(rapport, bytes([os.WSTOPSIG(etat)]))
            commande = os.read(commandes, 1)
            if commande == b"f":
                os.tcsetpgrp(esclave, jeu)
            elif commande == b"t":
                os.killpg(jeu, signal.SIGTERM)
            os.killpg(jeu, signal.SIGCONT)
            continue
        os.write(fin, f"{etat}\n".encode())
        os._exit(os.WEXITSTATUS(etat) if os.WIFEXITED(etat) else 128 + os.WTERMSIG(etat))


class Session(Ecran):
    """The program under the job-control shell, in a new pseudo-terminal.

    Options: `ignores` and `bloques`, signals the program starts with ignored or
    blocked; `non_bloquant`, standard input in O_NONBLOCK; `sortie` and `entree`,
    another standard output or input (a file, as `> partie.txt`); `prefixe`, a
    command that runs the program; `reglages`, a function that changes the
    terminal's settings before the start; `remet_ses_reglages`, the shell puts its
    settings back at each stop; `environnement`, variables set (or
    unset, as None) over those of every session: a terminal that can clear and the
    C locale, whatever the developer's own; `entree_en_ecriture`, standard input
    the terminal open for writing only; `sortie_tenue`, the terminal's output held
    from the start, as after Ctrl-S (Ctrl-Q lets it go).
    """

    ENVIRONNEMENT = {"TERM": "xterm", "LC_ALL": "C"}

    def __init__(self, programme, ignores=(), bloques=(), non_bloquant=False, sortie=None,
                 entree=None, prefixe=(), reglages=None, remet_ses_reglages=False,
                 environnement=None, entree_en_ecriture=False, sortie_tenue=False):
        maitre, self.esclave = pty.openpty()
        super().__init__(maitre)
        if reglages is not None:
            nouveaux = termios.tcgetattr(self.esclave)
            reglages(nouveaux)
            termios.tcsetattr(self.esclave, termios.TCSANOW, nouveaux)
        if sortie_tenue:
            self.tenir_la_sortie()
        self.avant = termios.tcgetattr(self.esclave)
        options = {"ignores": ignores, "bloques": bloques, "non_bloquant": non_bloquant,
                   "sortie": sortie, "entree": entree, "prefixe": list(prefixe),
                   "remet_ses_reglages": remet_ses_reglages,
                   "environnement": {**self.ENVIRONNEMENT, **(environnement or {})},
                   "entree_en_ecriture": entree_en_ecriture}
        lecture, ecriture = os.pipe()
        self.fin, fin_ecriture = os.pipe()
        ordres, self.ordre = os.pipe()
        self.shell = os.fork()
        if self.shell == 0:
            try:
                os.close(lecture)
                os.close(self.fin)
                os.close(self.ordre)
                os.close(self.maitre)  # a hang-up closes the last one
                coquille(programme, self.esclave, ecriture, fin_ecriture, ordres, options)
            finally:
                os._exit(127)
        os.close(ecriture)
        os.close(fin_ecriture)
        os.close(ordres)
        self.rapport = os.fdopen(lecture, "rb", buffering=0)
        self.pid = int(self.rapport.readline())
        self.arret_par = None  # the signal of the last stop
        self.etat = None  # the program's wait status, once it has ended

    def arret(self, delai=10.0):
        """Waits until the shell reports the program stopped."""
        verifier(self.arrete(delai), "the program did not stop")

    def arrete(self, delai):
        """Whether the shell reports a stop within `delai` seconds; its signal in `arret_par`."""
        prets, _, _ = select.select([self.rapport], [], [], delai)
        octet = self.rapport.read(1) if prets else b""
        if octet:
            self.arret_par = octet[0]
        return bool(octet)

    def tenir_la_sortie(self):
        """Ctrl-S, in force before the program can write a byte: probes written
        without blocking come out until the terminal has taken it, then fail."""
        self.taper(b"\x13")
        sonde = os.open(os.ttyname(self.esclave), os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            fin = time.monotonic() + 10
            while time.monotonic() < fin:
                try:
                    os.write(sonde, b".")
                except BlockingIOError:
                    break
                time.sleep(0.01)
            else:
                raise AssertionError("Ctrl-S did not hold the output")
        finally:
            os.close(sonde)
        while select.select([self.maitre], [], [], 0)[0]:
            os.read(self.maitre, 4096)  # the probes that came out

    def commander(self, ordre):
        """At a stop: b"f" for fg, b"b" for bg, b"t" for kill %1."""
        os.write(self.ordre, ordre)

    def taper(self, octets):
        os.write(self.maitre, octets)

    def reglages(self):
        return termios.tcgetattr(self.esclave)

    def raccrocher(self):
        """Hangs the terminal up, as a closed terminal window does."""
        os.close(self.maitre)
        self.maitre = None

    def fermer(self, delai=10.0):
        """Waits for the end; keeps the settings the program left in `apres`, and
        its wait status in `etat`.

        Returns the exit status, or 128 plus the signal that ended the program.
        """
        try:
            fin = time.monotonic() + delai
            while (fini := os.waitpid(self.shell, os.WNOHANG))[0] == 0:
                if time.monotonic() > fin:
                    tics = tics_pendant(self.pid, 0.5)
                    os.killpg(self.pid, signal.SIGKILL)
                    raise AssertionError(f"the program did not end ({tics} ticks of CPU in 0.5 s)")
                time.sleep(0.02)
            self.apres = self.reglages() if self.maitre is not None else None
            etat = os.read(self.fin, 64)
            self.etat = int(etat) if etat else None
        finally:
            if self.maitre is not None:
                os.close(self.maitre)
            os.close(self.esclave)
            os.close(self.ordre)
            os.close(self.fin)
            self.rapport.close()
        return os.waitstatus_to_exitcode(fini[1])

    def tue_par(self, numero):
        """Checks, once ended, that the program died of signal `numero` itself, as
        its parent shell sees it (and reports "Terminated"), not that it exited
        with the status 128 + `numero` that the shell would show for it."""
        etat = self.etat
        verifier(etat is not None, "the shell reported no end of the program")
        fin = (f"died of signal {os.WTERMSIG(etat)}" if os.WIFSIGNALED(etat)
               else f"exited with status {os.WEXITSTATUS(etat)}")
        verifier(os.WIFSIGNALED(etat) and os.WTERMSIG(etat) == numero,
                 f"the program {fin}, expected to die of {nom_du_signal(numero)}")


def verifier(condition, message):
    if not condition:
        raise AssertionError(message)


def nom_du_signal(numero):
    try:
        return signal.Signals(numero).name
    except ValueError:
        return f"signal {numero}"  # a real-time one


def tics(pid):
    """The CPU time a process has used, in clock ticks, from /proc."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        champs = f.read().rsplit(b")", 1)[1].split()
    return int(champs[11]) + int(champs[12])  # utime and stime


def tics_pendant(pid, duree):
    """The ticks a process uses in `duree` seconds: near 0 while it waits, near
    100 a second while it spins; None once it has gone."""
    try:
        debut = tics(pid)
        time.sleep(duree)
        return tics(pid) - debut
    except (FileNotFoundError, ProcessLookupError):
        return None


def sans_boucle(pid, duree=0.5):
    tics_vus = tics_pendant(pid, duree)
    verifier(tics_vus is None or tics_vus <= duree * 20,
             f"{tics_vus} ticks of CPU in {duree} s: the program spins")


def attendre_reglages(s, voulus, delai=10.0):
    fin = time.monotonic() + delai
    while s.reglages() != voulus and time.monotonic() < fin:
        time.sleep(0.02)
    return s.reglages() == voulus


def finir_les_deux_pauses(s):
    """From the first wait of the pause program: one key for each wait, then the end."""
    s.taper(b"x")
    s.attendre(b"B" + INVITATION)
    s.taper(b"k")
    s.attendre(b"C")
    verifier(s.fermer() == 0, "the program did not end normally")
    verifier(s.apres == s.avant, "the terminal settings changed")


def question(jeu, nom, langue=None):
    """A question of a game's catalogue, as the terminal shows its prompt line."""
    return derniere_ligne(texte(nom, langue, jeu))


def partie(s, etapes):
    """Plays the steps: wait for a text, check that nothing follows, type the keys."""
    for motif, touches in etapes:
        s.attendre(motif)
        verifier(s.calme(0.2) == b"", f"the program went on past {motif!r} by itself")
        s.taper(touches)


# How long the key wait waits for the rest of an escape sequence, in seconds.
ATTENTE_ECHAPPEMENT = 0.4

# To a long game in display mode 1 whose rounds hold three waits in a row: the
# player's move, the notice that the machine plays, the machine's move.
LONGUES_PARTIES = {
    "singleheap": [(question("singleheap", nom), reponse) for nom, reponse in [
        ("question_affichage", b"1\n"),
        ("question_config", b"2\n"),
        ("question_debut", b"100\n"),
        ("question_fin", b"1\n"),
        ("question_max_retrait", b"3\n"),
        ("question_regle", b"1\n"),
        ("question_premier", b"1\n"),
    ]],
    "multiheap": [(question("multiheap", nom), reponse) for nom, reponse in [
        ("question_affichage", b"1\n"),
        ("question_config", b"2\n"),
        ("question_paquets", b"20\n"),
    ] + [("question_taille", b"1\n")] * 20 + [
        ("question_dernier", b"1\n"),
        ("question_premier", b"1\n"),
    ]],
}

# A singleheap game in display mode 0, classic, the player first: one move of 3,
# the machine's, then a stop; as (question, answer), the key waits between.
PARTIE_TRADUITE = [("question_affichage", b"0\n"), ("question_config", b"1\n"),
                   ("question_regle", b"1\n"), ("question_premier", b"1\n"),
                   ("question_retrait", b"3\n"), None, None, None, ("question_retrait", b"0\n"),
                   ("question_rejouer", b"0\n"), ("question_recommencer", b"0\n")]

def lancer(les_cas):
    """A group's driver: `les_cas(PAUSE_PROGRAM, MULTIHEAP, SINGLEHEAP)` gives its
    cases by title, each a test of its own by its name (nom_de_cas).

    usage: DRIVER PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE   runs one case
           DRIVER --liste                                  names the cases, one a line
    """
    def par_nom(programme, multiheap, singleheap):
        cas = les_cas(programme, multiheap, singleheap)
        noms = {nom_de_cas(titre): essai for titre, essai in cas.items()}
        if len(noms) != len(cas):
            raise ValueError("two cases of the same test name")
        return noms

    if sys.argv[1:] == ["--liste"]:
        print("\n".join(par_nom("", "", "")))
        return 0
    cas = par_nom(*sys.argv[1:4]) if len(sys.argv) == 5 else {}
    nom = sys.argv[-1]
    if nom not in cas:
        print(f"usage: {os.path.basename(sys.argv[0])} PAUSE_PROGRAM MULTIHEAP SINGLEHEAP CASE"
              f" (one of --liste), or --liste", file=sys.stderr)
        return 2
    try:
        statut = cas[nom]()
    except AssertionError as erreur:
        print(f"FAILED: {nom}: {erreur}")
        return 1
    if statut == SAUT:
        print(f"skipped: {nom}")
        return SAUT
    print(f"ok: {nom}")
    return 0

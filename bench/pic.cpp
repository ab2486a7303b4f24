// Runs a command and prints its peak resident size in KiB on standard error.
// A small launcher, so that the figure is the command's and not a large parent's
// (the peak counts the memory of the process the command was started from).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: pic COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    const pid_t enfant = fork();
    if (enfant == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int statut = 0;
    rusage usage{};
    if (enfant < 0 || wait4(enfant, &statut, 0, &usage) < 0) {
        return 2;
    }
    std::fprintf(stderr, "pic %ld\n", usage.ru_maxrss);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
}

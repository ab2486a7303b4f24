#!/usr/bin/env bash
# The Windows build and release: cross-built with MinGW-w64, checked to need no
# DLL beyond the system's own, played under Wine through a pipe and in a console,
# then packaged as a zip and an installer, both checked under Wine.
set -euo pipefail
export LC_ALL=C  # the games speak French in the C locale: what the checks expect
cd "$(dirname "$0")/.."
export PYTHONPATH="$PWD"  # the Python scripts import the tree's modules (outils, tests.e2e) from its top
cmake --workflow --preset windows-paquet
mapfile -t jeux < build/windows/jeux.txt  # the games, as the build lists them
for jeu in "${jeux[@]}"; do
    dll="$(x86_64-w64-mingw32-objdump -p "build/windows/$jeu/$jeu.exe" | sed -n 's/.*DLL Name: //p')"
    autres="$(printf '%s\n' "$dll" | sed -E '/^(kernel32|msvcrt|advapi32|user32|ucrtbase|api-ms-win-.*)\.dll$/Id')"
    [ -z "$autres" ] || { echo "$jeu.exe needs: $autres"; exit 1; }
    echo "$jeu.exe imports only: $(echo $dll)"
done
# The POSIX programs give the reference transcripts of the scripts that no fixture holds.
cmake --preset jeu >/dev/null
cmake --build --preset jeu >/dev/null
# One fresh Wine prefix for every run.
WINEPREFIX="$(mktemp -d)"
export WINEPREFIX WINEDEBUG=-all
# Its Wine server stopped at the end, whatever the status, which stays the script's.
nettoyer() {
    local statut=$?
    set +e
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    exit "$statut"
}
trap nettoyer EXIT
python3 tests/e2e/wine.py build/windows build/jeu
# A new language, in Cyrillic, added to a copy of the tree: its games in a Wine console
# and in a file, its zip and its installer (tests/e2e/nouvelle_langue.py).
python3 tests/e2e/nouvelle_langue.py windows .
for jeu in "${jeux[@]}"; do
    python3 tests/e2e/arguments.py "build/windows/$jeu/$jeu.exe" wine
done
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)"
projet="$(sed -n 's/^CMAKE_PROJECT_NAME:STATIC=//p' build/windows/CMakeCache.txt)"
python3 tests/e2e/windows_paquet.py build/windows "$version" "$projet"

#!/usr/bin/env bash
# The Windows build: cross-built with MinGW-w64, checked to need no DLL beyond the
# system's own, then played under Wine through a pipe and in a console.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows >/dev/null
cmake --build --preset windows
for jeu in multiheap singleheap; do
    dll="$(x86_64-w64-mingw32-objdump -p "build/windows/$jeu/$jeu.exe" | sed -n 's/.*DLL Name: //p')"
    autres="$(printf '%s\n' "$dll" | grep -viE '^(kernel32|msvcrt|advapi32|user32|ucrtbase|api-ms-win-.*)\.dll$' || true)"
    [ -z "$autres" ] || { echo "$jeu.exe needs: $autres"; exit 1; }
    echo "$jeu.exe imports only: $(echo $dll)"
done
# The POSIX programs give the reference transcripts of the scripts that no fixture holds.
cmake --preset jeu >/dev/null
cmake --build --preset jeu >/dev/null
python3 tests/e2e/wine.py build/windows build/jeu

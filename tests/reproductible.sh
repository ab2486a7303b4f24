#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the package workflows run in two
# clones of the committed tree, in two folders, a few seconds apart, and every
# artifact must compare equal byte for byte. The Windows and browser builds run
# where their tools are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

artefacts=(build/paquet/nim-allumettes_1.0.0_amd64.deb)
flux=(paquet)
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v makensis >/dev/null; then
    flux+=(windows-paquet)
    artefacts+=(build/windows/nim-allumettes-1.0.0-win64.zip build/windows/nim-allumettes-1.0.0-win64-setup.exe
                build/windows/multiheap/multiheap.exe build/windows/singleheap/singleheap.exe)
fi
if command -v emcc >/dev/null; then
    flux+=(web)
    artefacts+=(build/web/multiheap.html build/web/singleheap.html build/web/index.html build/web/sw.js
                build/web/nim-allumettes-1.0.0-web.zip)
fi

for copie in premiere seconde; do
    git clone -q --no-hardlinks . "$travail/$copie"
    for f in "${flux[@]}"; do
        (cd "$travail/$copie" && cmake --workflow --preset "$f") >"$travail/$copie-$f.log" 2>&1 ||
            { cat "$travail/$copie-$f.log"; exit 1; }
    done
    sleep 2  # the second build's clock differs from the first's
done

differents=0
for a in "${artefacts[@]}"; do
    if cmp -s "$travail/premiere/$a" "$travail/seconde/$a"; then
        echo "ok: $a"
    else
        echo "FAILED: $a differs between two builds"
        differents=$((differents + 1))
    fi
done
echo "$(( ${#artefacts[@]} - differents )) passed, $differents failed"
[ "$differents" -eq 0 ]

#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the package workflows run in two
# clones of the committed tree, in two folders, a few seconds apart, and every
# artifact must compare equal byte for byte. A platform whose tools are missing
# fails the check under CI (CI set); elsewhere its last line says what it left out.
set -euo pipefail
cd "$(dirname "$0")/.."
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

flux=(paquet)
omis=()
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v makensis >/dev/null; then
    flux+=(windows-paquet)
else
    omis+=("the Windows build (no MinGW-w64 or makensis)")
fi
if command -v emcc >/dev/null; then
    flux+=(web)
else
    omis+=("the web build (no emcc)")
fi
if [ ${#omis[@]} -gt 0 ] && [ -n "${CI:-}" ]; then
    printf 'FAILED: cannot check %s\n' "${omis[@]}"
    exit 1
fi

for copie in premiere seconde; do
    git clone -q --no-hardlinks . "$travail/$copie"
    for f in "${flux[@]}"; do
        (cd "$travail/$copie" && cmake --workflow --preset "$f") >"$travail/$copie-$f.log" 2>&1 ||
            { cat "$travail/$copie-$f.log"; exit 1; }
    done
    sleep 2  # the second build's clock differs from the first's
done

# The artifacts' names, from the project's name and version and the games as the
# first build has them.
cache="$travail/premiere/build/paquet/CMakeCache.txt"
projet="$(sed -n 's/^CMAKE_PROJECT_NAME:STATIC=//p' "$cache")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")"
nom="$projet-$version"
artefacts=("build/paquet/${projet}_${version}_amd64.deb")
for f in "${flux[@]}"; do
    case "$f" in
        windows-paquet) artefacts+=("build/windows/$nom-win64.zip" "build/windows/$nom-win64-setup.exe")
                        while read -r jeu; do artefacts+=("build/windows/$jeu/$jeu.exe"); done \
                            <"$travail/premiere/build/windows/jeux.txt" ;;
        web) artefacts+=(build/web/index.html build/web/sw.js "build/web/$nom-web.zip")
             while read -r jeu; do artefacts+=("build/web/$jeu.html"); done <"$travail/premiere/build/web/jeux.txt"
             mapfile -t -O "${#artefacts[@]}" artefacts < <(cd "$travail/premiere" && ls build/web/*.webmanifest) ;;
    esac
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
if [ ${#omis[@]} -gt 0 ]; then
    printf 'left out: %s\n' "$(IFS=';'; echo "${omis[*]}")"
fi

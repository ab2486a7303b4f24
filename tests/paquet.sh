#!/usr/bin/env bash
# The games as installed: lints the manual pages and the menu entries, checks
# that the install rules honour the prefix, builds the Debian package, has
# lintian check it, unpacks it into a scratch folder and plays the scripted games
# of each unpacked program through a pipe.
set -euo pipefail
cd "$(dirname "$0")/.."
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

for page in multiheap/multiheap.6 singleheap/singleheap.6; do
    avis="$(groff -man -ww -z "$page" 2>&1; mandoc -T lint -W warning "$page" 2>&1
            LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || true
    [ -z "$avis" ] || { echo "$avis"; echo "manual page $page: warnings"; exit 1; }
done
echo "manual pages: no warning"
desktop-file-validate multiheap/multiheap.desktop singleheap/singleheap.desktop
echo "menu entries: valid"

cmake --workflow --preset paquet >"$travail/paquet.log" 2>&1 || { cat "$travail/paquet.log"; exit 1; }
paquet="$(ls build/paquet/nim-allumettes_*.deb)"
dpkg-deb -c "$paquet"

# The install rules follow CMAKE_INSTALL_PREFIX.
cmake --install build/paquet --prefix "$travail/prefixe" >/dev/null
for f in games/multiheap games/singleheap share/man/man6/multiheap.6.gz share/man/man6/singleheap.6.gz \
         share/applications/multiheap.desktop share/applications/singleheap.desktop \
         share/doc/nim-allumettes/copyright share/doc/nim-allumettes/changelog.gz; do
    [ -e "$travail/prefixe/$f" ] || { echo "not installed: $f"; exit 1; }
done
echo "install under a prefix: ok"

# Lintian at its default level: no error and no warning (as root it says so first).
statut=0
lintian --fail-on error,warning "$paquet" >"$travail/lintian.log" 2>&1 || statut=$?
grep -v '^running with root privileges' "$travail/lintian.log" >"$travail/avis.log" || true
[ "$statut" -eq 0 ] && [ ! -s "$travail/avis.log" ] || { cat "$travail/avis.log"; echo "lintian is not silent"; exit 1; }
echo "lintian: silent"

dpkg-deb -x "$paquet" "$travail/deb"
[ "$(dpkg-deb -f "$paquet" Section)" = games ] || { echo "the package is not in section games"; exit 1; }
dpkg-deb -f "$paquet" Depends | grep -q libc6 || { echo "no dependencies computed"; exit 1; }
for jeu in multiheap singleheap; do
    file "$travail/deb/usr/games/$jeu" | grep -q ', stripped' || { echo "$jeu is not stripped"; exit 1; }
done
for cas in $(python3 tests/e2e/fixtures.py); do
    jeu="${cas%%/*}"
    python3 tests/e2e/tube.py "$travail/deb/usr/games/$jeu" \
        "tests/fixtures/$cas.entree" "tests/fixtures/$cas.sortie"
done
echo "package: ok"

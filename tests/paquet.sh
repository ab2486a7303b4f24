#!/usr/bin/env bash
# The games as installed: lints the manual pages, checks that the install rules
# honour the prefix, builds the Debian package, unpacks it into a scratch folder
# and plays a scripted game of each unpacked program through a pipe.
set -euo pipefail
cd "$(dirname "$0")/.."
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

for page in multiheap/multiheap.6 singleheap/singleheap.6; do
    avis="$(groff -man -ww -z "$page" 2>&1; mandoc -T lint -W warning "$page" 2>&1)" || true
    [ -z "$avis" ] || { echo "$avis"; echo "manual page $page: warnings"; exit 1; }
done
echo "manual pages: no warning"

cmake --workflow --preset paquet >"$travail/paquet.log" 2>&1 || { cat "$travail/paquet.log"; exit 1; }
paquet="$(ls build/paquet/nim-allumettes_*.deb)"
dpkg-deb -c "$paquet"

# The install rules follow CMAKE_INSTALL_PREFIX.
cmake --install build/paquet --prefix "$travail/prefixe" >/dev/null
for f in bin/multiheap bin/singleheap share/man/man6/multiheap.6.gz share/man/man6/singleheap.6.gz; do
    [ -e "$travail/prefixe/$f" ] || { echo "not installed: $f"; exit 1; }
done
echo "install under a prefix: ok"

dpkg-deb -x "$paquet" "$travail/deb"
[ "$(dpkg-deb -f "$paquet" Section)" = games ] || { echo "the package is not in section games"; exit 1; }
dpkg-deb -f "$paquet" Depends | grep -q libc6 || { echo "no dependencies computed"; exit 1; }
zcat "$travail/deb/usr/share/man/man6/multiheap.6.gz" | groff -man -ww -z
for cas in $(python3 tests/e2e/fixtures.py); do
    jeu="${cas%%/*}"
    python3 tests/e2e/tube.py "$travail/deb/usr/bin/$jeu" \
        "tests/fixtures/$cas.entree" "tests/fixtures/$cas.sortie"
done
echo "package: ok"

#!/usr/bin/env bash
# The games as installed: checks that the install rules
# honour the prefix (the menu entries naming the installed programs, the manual
# pages in every language, each linted), builds the
# Debian package, has lintian, desktop-file-validate and appstreamcli check it,
# composes its software-centre catalogue, unpacks it into a scratch folder and
# plays the scripted games of each unpacked program through a pipe. Every
# language of LINGUAS is checked, its texts read from its catalogues; and then the
# same checks run in a copy of the tree that a new language, in Cyrillic, was added
# to (tests/e2e/nouvelle_langue.py), which calls this script there with --copie.
set -euo pipefail
export LC_ALL=C  # the games speak French in the C locale: what the checks expect
copie=false
[ "${1:-}" = --copie ] && copie=true
cd "$(dirname "$0")/.."
export PYTHONPATH="$PWD"  # the Python scripts import the tree's modules (outils, tests.e2e) from its top
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT


# The maintainer is whoever builds: by Debian's variables, else the builder's login
# at the machine's name (which lintian refuses for root, so the package below names one).
machine="$(hostname -f 2>/dev/null || hostname)"
while IFS='|' read -r debfullname debemail attendu; do
    dit="$(env -u NAME -u EMAIL LOGNAME=joueur DEBFULLNAME="$debfullname" DEBEMAIL="$debemail" \
           cmake -P cmake/mainteneur.cmake 2>&1)"
    [ "$dit" = "${attendu/@MACHINE/@$machine}" ] || { echo "maintainer: '$dit', expected '$attendu'"; exit 1; }
done <<'CAS'
Ann Onyme|ann@example.org|Ann Onyme <ann@example.org>
|Ann Onyme <ann@example.org>|Ann Onyme <ann@example.org>
Bob|Ann Onyme <ann@example.org>|Bob <ann@example.org>
||nim-allumettes packager <joueur@MACHINE>
CAS
export DEBFULLNAME="Nim Tests" DEBEMAIL="nim-tests@example.org"  # example.org: reserved for examples
cmake --workflow --preset paquet >"$travail/paquet.log" 2>&1 || { cat "$travail/paquet.log"; exit 1; }
projet="$(sed -n 's/^CMAKE_PROJECT_NAME:STATIC=//p' build/paquet/CMakeCache.txt)"
mapfile -t jeux < build/paquet/jeux.txt  # the games, as the build lists them
paquet="$(ls build/paquet/"$projet"_*.deb)"
[ "$(dpkg-deb -f "$paquet" Maintainer)" = "Nim Tests <nim-tests@example.org>" ] &&
    zcat build/paquet/changelog.gz | grep -q '^ -- Nim Tests <nim-tests@example.org>  ' ||
    { echo "the maintainer is not DEBFULLNAME <DEBEMAIL>"; exit 1; }
dpkg-deb -c "$paquet"

# The install rules follow the prefix, /opt-style here, and the menu entries name
# the programs installed there.
DESTDIR="$travail/dest" cmake --install build/paquet --prefix /opt/nim >/dev/null
installes=("share/doc/$projet/copyright" "share/doc/$projet/changelog.gz")
for jeu in "${jeux[@]}"; do
    id="org.nim_allumettes.$jeu"
    installes+=("games/$jeu" "share/man/man6/$jeu.6.gz" "share/man/fr/man6/$jeu.6.gz"
                "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
                "share/icons/hicolor/scalable/apps/$id.svg")
    for taille in 48 64 128 256; do
        installes+=("share/icons/hicolor/${taille}x${taille}/apps/$id.png")
    done
done
for code in $(python3 -m outils langues); do
    [ "$code" = en ] && continue
    for jeu in "${jeux[@]}"; do
        installes+=("share/man/$code/man6/$jeu.6.gz")
    done
done
for f in "${installes[@]}"; do
    [ -e "$travail/dest/opt/nim/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Every installed manual page, the French source and each translation, lints clean.
# What groff, mandoc and man say of a page: nothing, and man's status 0, when it is clean.
# groff renders as man does, for a terminal in UTF-8 (its PostScript device, the
# default, has no glyph for most scripts).
linter() {
    zcat "$1" | groff -K utf8 -Tutf8 -man -ww -z 2>&1
    mandoc -T lint -W warning "$1" 2>&1
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null
}
for page in "$travail"/dest/opt/nim/share/man/man6/*.6.gz "$travail"/dest/opt/nim/share/man/*/man6/*.6.gz; do
    if ! avis="$(linter "$page")" || [ -n "$avis" ]; then
        echo "$avis"; echo "manual page ${page#"$travail"/dest/opt/nim/}: warnings"; exit 1
    fi
done
echo "manual pages: installed in every language, no warning"
for jeu in "${jeux[@]}"; do
    entree="$travail/dest/opt/nim/share/applications/org.nim_allumettes.$jeu.desktop"
    for cle in Exec TryExec; do
        grep -qx "$cle=/opt/nim/games/$jeu" "$entree" || { echo "$entree: no $cle=/opt/nim/games/$jeu"; exit 1; }
    done
    grep -qx "Icon=org.nim_allumettes.$jeu" "$entree" || { echo "$entree: no icon"; exit 1; }
done
desktop-file-validate "$travail"/dest/opt/nim/share/applications/*.desktop
echo "install under a prefix: ok, menu entries valid"

# Without gettext's msgfmt the install stops before it copies a file, rather than
# leave a prefix half installed: a tree configured with none, installed with a PATH
# that has none. It is not built, so that a rule run before the check fails too, on
# its missing file.
cmake -S . -B "$travail/sans-msgfmt" -DNIM_MSGFMT="$travail/nulle-part" >"$travail/sans-msgfmt.log" 2>&1 ||
    { cat "$travail/sans-msgfmt.log"; exit 1; }
mkdir "$travail/chemin-vide"
if env PATH="$travail/chemin-vide" "$(command -v cmake)" --install "$travail/sans-msgfmt" \
        --prefix "$travail/sans" >"$travail/sans-msgfmt.log" 2>&1; then
    echo "the install went on without msgfmt"; exit 1
fi
grep -q "msgfmt.*nothing was installed" <(tr -s '\n' ' ' < "$travail/sans-msgfmt.log") ||
    { cat "$travail/sans-msgfmt.log"; echo "the failed install names no msgfmt"; exit 1; }
[ ! -e "$travail/sans" ] || { echo "the install without msgfmt left:"; (cd "$travail/sans" && find .); exit 1; }
echo "install without msgfmt: stopped, naming it, before any file"

# Every language's texts, from its catalogues: the menu entries, the metainfo and
# the manual pages (English in man6/, which man takes in no language).
python3 tests/e2e/paquet_langues.py "$travail/dest/opt/nim" . "${jeux[@]}" >"$travail/langues.log" ||
    { cat "$travail/langues.log"; exit 1; }
echo "languages: $(tail -n 1 "$travail/langues.log") (menu entries, metainfo and manual pages of each)"

# The icons are what their SVG sources give.
python3 paquet/icones/faire.py --verifier "${jeux[@]}"

# Lintian at its default level: no error and no warning (as root it says so first).
statut=0
lintian --fail-on error,warning "$paquet" >"$travail/lintian.log" 2>&1 || statut=$?
sed '/^running with root privileges/d' "$travail/lintian.log" >"$travail/avis.log"
[ "$statut" -eq 0 ] && [ ! -s "$travail/avis.log" ] || { cat "$travail/avis.log"; echo "lintian is not silent"; exit 1; }
echo "lintian: silent"

dpkg-deb -x "$paquet" "$travail/deb"
# AppStream: the metainfo valid without a warning, and a software centre's
# catalogue, composed from the package, holding every game with its icons.
validation="$(appstreamcli validate --no-net "$travail"/deb/usr/share/metainfo/*.xml 2>&1)" ||
    { echo "$validation"; exit 1; }
if grep -qE '^ *[EWI]: ' <<<"$validation"; then echo "$validation"; echo "appstreamcli: not silent"; exit 1; fi
appstreamcli compose --no-net --origin="$projet" --result-root="$travail/catalogue" \
    "$travail/deb" >"$travail/compose.log" 2>&1 || { cat "$travail/compose.log"; exit 1; }
catalogue="$travail/catalogue/usr/share/swcatalog"
for jeu in "${jeux[@]}"; do
    id="org.nim_allumettes.$jeu"
    zcat "$catalogue/xml/$projet.xml.gz" | grep -q "<id>$id</id>" ||
        { echo "the catalogue has no $id"; exit 1; }
    [ -s "$catalogue/icons/$projet/64x64/$id.png" ] || { echo "the catalogue has no icon of $id"; exit 1; }
done
echo "appstream: valid, every game in the catalogue with its icons"
[ "$(dpkg-deb -f "$paquet" Section)" = games ] || { echo "the package is not in section games"; exit 1; }
dpkg-deb -f "$paquet" Depends | grep -q libc6 || { echo "no dependencies computed"; exit 1; }
for jeu in "${jeux[@]}"; do
    file "$travail/deb/usr/games/$jeu" | grep -q ', stripped' || { echo "$jeu is not stripped"; exit 1; }
done
for cas in $(python3 tests/e2e/liste_fixtures.py); do
    jeu="${cas%%/*}"
    python3 tests/e2e/tube.py "$travail/deb/usr/games/$jeu" \
        "tests/fixtures/$cas.entree" "tests/fixtures/$cas.sortie"
done
echo "package: ok"
if ! "$copie"; then
    python3 tests/e2e/nouvelle_langue.py paquet . >"$travail/nouvelle.log" 2>&1 ||
        { cat "$travail/nouvelle.log"; echo "a new language: FAILED"; exit 1; }
    echo "a new language, in a copy of the tree: $(tail -n 1 "$travail/nouvelle.log")"
fi

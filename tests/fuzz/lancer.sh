#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from its seed corpus, after replaying
# the inputs that once broke something. Fails on any finding.
# usage: tests/fuzz/lancer.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
construit="$1"
duree="${2:-20}"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# The targets as the build lists them, one a line.
cibles="$(cat "$construit/tests/fuzz/cibles.txt")"
for cible in $cibles; do
    programme="$construit/tests/fuzz/fuzz_$cible"
    if [ -d "$ici/regressions/$cible" ]; then
        "$programme" -runs=1 "$ici/regressions/$cible"/* >"$travail/$cible.regressions.log" 2>&1 ||
            { cat "$travail/$cible.regressions.log"; echo "fuzz $cible: a regression case fails"; exit 1; }
    fi
    mkdir -p "$travail/$cible"
    if ! "$programme" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$travail/" \
            "$travail/$cible" "$ici/corpus/$cible" >"$travail/$cible.log" 2>&1; then
        tail -n 40 "$travail/$cible.log"
        for trouve in "$travail"/crash-* "$travail"/timeout-* "$travail"/oom-* "$travail"/leak-*; do
            [ -e "$trouve" ] && { echo "finding: $(basename "$trouve")"; base64 -w0 "$trouve"; echo; }
        done
        echo "fuzz $cible: FAILED"
        exit 1
    fi
    echo "fuzz $cible: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$travail/$cible.log" | grep -Eo '[0-9]+$') runs, no finding"
done

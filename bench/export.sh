#!/usr/bin/env bash
# tavrolin export of the MPC list in kstars-data (952 comets, imported to their shared epoch
# 2022 August 24) carried a year, to 2023 August 24, and written in each format, on one core:
# the best wall time of five runs and the peak memory.
#   bench/export.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
work=$build/export
mkdir -p "$work"
cd "$work"
export TAVROLIN_THREADS=1 TAVROLIN_DATA="$root/data"
"$build/tavrolin" import "$root/tests/fixtures/cometels/CometEls-all.txt" -o COMET.DAT 2> import.txt
echo "tavrolin export --epoch 2023-08-24 of 952 comets (epoch 2022-08-24), one thread:"
for format in mpc xephem stellarium celestia; do
    best="" mem=""
    for k in 1 2 3 4 5; do
        status=0
        /usr/bin/time -o time.txt -f "%e %M" "$build/tavrolin" export --epoch 2023-08-24 \
            --format "$format" -o "out.$format" 2> err.txt || status=$?
        if [ "$status" -ne 0 ]; then echo "export: status $status:" >&2; cat err.txt >&2; exit 1; fi
        line=$(tail -n 1 time.txt)
        t=${line% *} mem=${line#* }
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    printf "  %-10s best of 5: %5.2f s, peak %6d KB, %d bytes\n" "$format" "$best" "$mem" \
        "$(wc -c < "out.$format")"
done

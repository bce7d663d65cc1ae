#!/usr/bin/env bash
# tavrolin ephem over a year at 10-minute steps (52,560 rows of 2P/Encke from 2026 July 3, so
# that the year lies within 200 days of the shipped elements' epoch, 2027 January 1),
# the whole program as a script would run it, in each format, without and with a site: the
# best wall time of five runs and the peak memory.
#   bench/ephemyear.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
work=$build/ephemyear
mkdir -p "$work"
cp "$root/data/COMET.DAT" "$root/data/EARTHTRM.DAT" "$work/"
cd "$work"
echo "tavrolin ephem 2P --from 2026-07-03 --to 2027-07-02T23:50 --step 10m (52,560 rows):"
for site in "" "--site 52.37,4.89"; do
    for format in csv json text; do
        best="" mem=""
        for k in 1 2 3 4 5; do
            /usr/bin/time -o time.txt -f "%e %M" "$build/tavrolin" ephem 2P --from 2026-07-03 \
                --to 2027-07-02T23:50 --step 10m --format "$format" $site > out.txt 2> err.txt
            if [ -s err.txt ]; then echo "ephemyear: tavrolin said:" >&2; cat err.txt >&2; exit 1; fi
            line=$(tail -n 1 time.txt)
            t=${line% *} mem=${line#* }
            if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
        done
        rows=$(( $(wc -l < out.txt) ))
        printf "  %-5s %-18s best of 5: %5.2f s, peak %6d KB, %d lines\n" "$format" \
            "${site:-without a site}" "$best" "$mem" "$rows"
    done
done

#!/usr/bin/env bash
# tavrolin fit on 2,000 estimates of one comet (bench/make_bigicq.py) with its light curve,
# as a user runs it: the best wall time of five runs and the peak memory.
#   bench/fit.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
work=$build/fitbench
mkdir -p "$work"
cp "$root/data/COMET.DAT" "$root/data/EARTHTRM.DAT" "$work/"
cd "$work"
python3 "$here/make_bigicq.py" "$build/tavrolin" COMET.DAT > big.icq
echo "tavrolin fit 12P on $(wc -l < big.icq) estimates:"
for extra in "" "--light-curve 12P.svg" "--split --light-curve 12P.svg"; do
    best="" mem=""
    for k in 1 2 3 4 5; do
        /usr/bin/time -o time.txt -f "%e %M" "$build/tavrolin" fit 12P big.icq $extra \
            > out.txt 2> err.txt
        if [ -s err.txt ]; then echo "fit.sh: tavrolin said:" >&2; cat err.txt >&2; exit 1; fi
        line=$(tail -n 1 time.txt)
        t=${line% *} mem=${line#* }
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    printf "  %-32s best of 5: %5.3f s, peak %6d KB\n" "${extra:-the report alone}" "$best" "$mem"
done

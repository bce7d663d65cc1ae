#!/usr/bin/env bash
# tavrolin season on every comet of the MPC list (kstars-data, 952 comets) carried to
# 2027.0101 by tavrolin advance, 365 nights from one site: the wall time on one thread and on
# 15 (best of 3), with the default limits and with no magnitude limit; the output compared byte
# for byte across 1, 4 and 15 threads.
#   bench/season.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$(dirname "$here")/build-bench}" && pwd)
dir="$build/seasonbench"
mkdir -p "$dir"
# The list's elements osculate at 2022 August 24 (the MPC's epoch of that file).
python3 "$here/make_bigcomet.py" 1 | sed '1s/$/ epoch 2022.0824/' > "$dir/MPC.DAT"
(cd "$dir" && "$build/tavrolin" advance --epoch 2027.0101 -o COMET.DAT --elements MPC.DAT \
    > /dev/null 2> advance.txt || { cat advance.txt; exit 1; })
comets=$(($(wc -l < "$dir/COMET.DAT") - 1))
args=(season --site 52.37,4.89 --from 2027-01-01 --to 2027-12-31 --format csv)
echo "season: $comets comets carried to 2027.0101, 365 nights from 52.37,4.89"
best_of() {  # THREADS [RUNS]
    local best="" t0 t1 s
    for ((k = 0; k < ${2:-3}; ++k)); do
        t0=$(date +%s.%N)
        (cd "$dir" && "$build/tavrolin" --threads "$1" "${args[@]}" > "out$1.csv" 2> err.txt)
        t1=$(date +%s.%N)
        s=$(awk "BEGIN{printf \"%.3f\", $t1 - $t0}")
        if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    done
    echo "  $1 thread(s): $best s, $(($(wc -l < "$dir/out$1.csv") - 1)) comets listed; $(tail -1 "$dir/err.txt")"
}
best_of 1
best_of 15
# Every comet searched through every dark time: no magnitude limit.
args+=(--max-mag 40)
echo " with --max-mag 40 (one run each):"
best_of 1 1
best_of 15 1
(cd "$dir" && "$build/tavrolin" --threads 4 "${args[@]}" > out4.csv 2> /dev/null)
if cmp -s "$dir/out1.csv" "$dir/out4.csv" && cmp -s "$dir/out1.csv" "$dir/out15.csv"; then
    echo "  the same bytes on 1, 4 and 15 threads"
else
    echo "  the output differs between thread counts" >&2
    exit 1
fi

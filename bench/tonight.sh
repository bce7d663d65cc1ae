#!/usr/bin/env bash
# tavrolin tonight on every comet of the MPC list (kstars-data, 952 comets) for one night:
# the best wall time of five runs at a few sites and seasons, with the default limits and with
# no magnitude limit (--max-mag 40, every comet searched through the whole dark time).
#   bench/tonight.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$(dirname "$here")/build-bench}" && pwd)
dir="$build/tonightbench"
mkdir -p "$dir"
python3 "$here/make_bigcomet.py" 1 > "$dir/COMET.DAT"
comets=$(($(wc -l < "$dir/COMET.DAT") - 1))
echo "tonight: $comets comets, one night, best of 5 runs (threads: ${TAVROLIN_THREADS:-all})"
best_of() {  # ARGS...
    local best="" t0 t1 s
    for ((k = 0; k < 5; ++k)); do
        t0=$(date +%s.%N)
        (cd "$dir" && "$build/tavrolin" tonight "$@" --format csv > out.csv 2> err.txt)
        t1=$(date +%s.%N)
        s=$(awk "BEGIN{printf \"%.3f\", $t1 - $t0}")
        if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    done
    echo "  $* : $best s, $(($(wc -l < "$dir/out.csv") - 1)) listed; $(cat "$dir/err.txt")"
}
for night in "52.37,4.89 2026-12-23" "-35.3,149.1 2026-06-21" "0,-78.5 2026-03-20" \
    "65,-147.7 2026-12-21"; do
    set -- $night
    best_of --site "$1" --date "$2"
    best_of --site "$1" --date "$2" --max-mag 40
done

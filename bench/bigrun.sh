#!/usr/bin/env bash
# The whole program on big inputs, on one thread and on every core. The big run: every comet
# of the MPC list (kstars-data, 952) x 365 daily positions from 2026 January 1, with
# encounters within 5 degrees against data/MESSIER.DAT. For it: the wall time, the rate and
# the peak memory of five runs on 1 thread and on the machine's cores, the speed-up, and at 1,
# 2, 4 and all cores the best of three runs and the report's checksum, each against the one
# recorded before any speed work (bench/expected.sha256). Then the list four times over (3,808 comets) x 365 days and
# 952 comets x 3,650 days, to show the cost growing linearly, their reports compared between
# 1 thread and all cores; and PyEphem computing the same positions, side by side.
#   bench/bigrun.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
cores=$(nproc)
want=$(cut -d' ' -f1 "$here/expected.sha256")

# A working folder with the list COPIES times over and the shipped data.
prepare() {  # DIR COPIES
    mkdir -p "$1"
    python3 "$here/make_bigcomet.py" "$2" > "$1/COMET.DAT"
    cp "$root/data/EARTHTRM.DAT" "$root/data/MESSIER.DAT" "$1/"
}

# Runs the program RUNS times on THREADS threads, prints bench_run's lines and leaves the best
# wall time in $best.
timed() {  # DIR DATES POSITIONS THREADS RUNS
    local out line
    best=""
    for ((k = 0; k < $5; ++k)); do
        line=$(TAVROLIN_THREADS=$4 "$build/bench_run" "$1" "$build/tavrolin" \
            "2026.0101 $2 1 y 5
" "$3")
        echo "    $line"
        out=$(echo "$line" | awk '{print $2}')
        if [ -z "$best" ] || awk "BEGIN{exit !($out < $best)}"; then best=$out; fi
    done
}

sum() { sha256sum "$1/COMETOUT.TXT" | cut -d' ' -f1; }
ratio() { awk "BEGIN{printf \"%.1f\", $1 / $2}"; }

big="$build/bigrun"
prepare "$big" 1
comets=$(($(wc -l < "$big/COMET.DAT") - 1))
# Positions as the two passes count them (the encounter pass reuses the first pass's).
positions=$((comets * 365 * 2))
echo "big run: $comets comets x 365 dates, encounters within 5 degrees ($positions positions" \
    "in the two passes), machine with $cores cores"
echo "  1 thread:"
timed "$big" 365 "$positions" 1 5
one=$best
echo "  $cores threads:"
timed "$big" 365 "$positions" "$cores" 5
many=$best
echo "  best wall: 1 thread $one s, $cores threads $many s: speed-up $(ratio "$one" "$many")x"
status=0
for t in $(printf '%s\n' 1 2 4 "$cores" | sort -nu); do
    timed "$big" 365 "$positions" "$t" 3 > /dev/null
    s=$(sum "$big")
    if [ "$s" = "$want" ]; then
        echo "  $t thread(s): best wall $best s, speed-up $(ratio "$one" "$best")x; COMETOUT.TXT" \
            "$(wc -c < "$big/COMETOUT.TXT") bytes, sha256 $s: byte-identical to the reference"
    else
        echo "  $t thread(s): REPORT DIFFERS from the reference $want (sha256 $s)" >&2
        status=1
    fi
done

# The same work grown tenfold along each axis in turn; the reports of 1 thread and all cores
# are compared with each other (no reference is recorded for these).
scale() {  # NAME DIR DATES COMETS
    local pos=$(($4 * $3 * 2)) s1 sn
    echo "$1: $4 comets x $3 dates ($pos positions in the two passes)"
    echo "  1 thread:"
    timed "$2" "$3" "$pos" 1 3
    local a=$best
    s1=$(sum "$2")
    echo "  $cores threads:"
    timed "$2" "$3" "$pos" "$cores" 3
    local b=$best
    sn=$(sum "$2")
    echo "  best wall: 1 thread $a s ($(ratio "$a" "$one")x the big run), $cores threads $b s:" \
        "speed-up $(ratio "$a" "$b")x"
    if [ "$s1" = "$sn" ]; then
        echo "  reports of 1 and $cores threads byte-identical (sha256 $s1)"
    else
        echo "  REPORTS DIFFER between 1 and $cores threads" >&2
        status=1
    fi
}
prepare "$build/bigrun4" 4
scale "four times the comets" "$build/bigrun4" 365 $((comets * 4))
scale "ten times the dates" "$big" 3650 "$comets"

# PyEphem on the big run's positions: every comet at every tenth date, scaled to all 365.
if /usr/bin/python3 -c "import ephem" 2> /dev/null; then
    read -r n secs < <(/usr/bin/python3 "$here/pyephem_rate.py" "$big/COMET.DAT" 2461041.5 365 10)
    full=$(awk "BEGIN{printf \"%.2f\", $secs * $comets * 365 / $n}")
    echo "PyEphem: $n positions in $secs s, so $full s for the big run's $((comets * 365))" \
        "positions alone; the big run is $(ratio "$full" "$one")x faster on 1 thread," \
        "$(ratio "$full" "$many")x on $cores"
else
    echo "PyEphem: not installed (python3-ephem), no side-by-side figure"
fi
exit $status

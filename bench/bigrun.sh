#!/bin/sh
# The whole program on a big input: every comet of the MPC list (kstars-data) x 365 daily
# positions, with encounters within 5 degrees against data/MESSIER.DAT. Prints the wall time,
# the rate and the peak memory of five runs, and checks the report byte for byte against the
# checksum recorded before any speed work (bench/expected.sha256).
#   bench/bigrun.sh BUILD-DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
run="$build/bigrun"
mkdir -p "$run"
python3 "$here/make_bigcomet.py" > "$run/COMET.DAT"
cp "$root/data/EARTHTRM.DAT" "$root/data/MESSIER.DAT" "$run/"
comets=$(($(wc -l < "$run/COMET.DAT") - 1))
dates=365
answers="2026.0101 $dates 1 y 5
"
# Both passes compute every position.
positions=$((comets * dates * 2))
echo "big run: $comets comets x $dates dates, encounters within 5 degrees ($positions positions)"
for i in 1 2 3 4 5; do
    "$build/bench_run" "$run" "$build/tavrolin" "$answers" "$positions"
done
sum=$(sha256sum "$run/COMETOUT.TXT" | cut -d' ' -f1)
want=$(cut -d' ' -f1 "$here/expected.sha256")
echo "COMETOUT.TXT: $(wc -c < "$run/COMETOUT.TXT") bytes, sha256 $sum"
if [ "$sum" = "$want" ]; then
    echo "report byte-identical to the reference"
else
    echo "REPORT DIFFERS from the reference $want" >&2
    exit 1
fi

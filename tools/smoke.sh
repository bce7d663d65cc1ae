#!/bin/sh
# Installs tavrolin into a scratch prefix under BUILD-DIR and runs the installed program from an
# empty folder, with an environment of its own: --version, tonight and ephem on the installed
# data, and the classic dialogue, whose report must be written. Any failure ends with status 1.
#   tools/smoke.sh BUILD-DIR
set -eu
build=${1:-build-smoke}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
prefix="$build/prefix"
rm -rf "$prefix" "$build/run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVROLIN_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j 4 >/dev/null
cmake --install "$build" >/dev/null
mkdir -p "$build/run"
cd "$build/run"
export HOME="$build/run" XDG_CONFIG_HOME="$build/run" TZ=UTC TAVROLIN_THREADS=2
unset TAVROLIN_DATA TAVROLIN_SITE || true
fail() { echo "smoke: $*" >&2; exit 1; }
"$prefix/bin/tavrolin" --version | grep -q '^tavrolin ' || fail "--version"
"$prefix/bin/tavrolin" tonight --site 52.37,4.89 --date 2026-12-23 >tonight.txt ||
    fail "tonight (status $?)"
grep -q '^Comets tonight from' tonight.txt || fail "tonight wrote no table"
"$prefix/bin/tavrolin" ephem 2P --from 2026-12-23 --to 2026-12-25 --format csv -o 2P.csv ||
    fail "ephem (status $?)"
[ "$(wc -l <2P.csv)" -eq 4 ] || fail "ephem wrote $(wc -l <2P.csv) lines, not 4"
printf '2026.1223\n5\n1\nn\n' | "$prefix/bin/tavrolin" >classic.txt || fail "classic run"
[ -s COMETOUT.TXT ] || fail "the classic run wrote no COMETOUT.TXT"
echo "smoke: the installed tavrolin runs (prefix $prefix)"

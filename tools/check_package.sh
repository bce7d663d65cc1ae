#!/bin/sh
# Checks a tavrolin .deb as a user of another machine would meet it:
#   - lintian reports no error (its warnings are printed);
#   - Depends names runtime libraries only, no -dev package;
#   - unpacked with dpkg -x into a scratch folder (as if installed there), the program runs
#     from an empty folder without TAVROLIN_DATA: tonight, chart, the classic run; the manual
#     page renders; every shared library the program loads belongs to a package that is not
#     a -dev package.
#   check_package.sh PACKAGE.deb
set -u
deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fails=0
say() { echo "$1"; case "$1" in FAIL*) fails=$((fails + 1)) ;; esac; }

lintian --no-tag-display-limit "$deb" > "$scratch/lintian" 2>/dev/null
grep -v '^N:' "$scratch/lintian" | sed 's/^/     /'
if grep -q '^E:' "$scratch/lintian"; then say "FAIL lintian reports errors"; else say "ok   lintian: no error"; fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "     Depends: $depends"
case "$depends" in
*-dev*) say "FAIL Depends names a -dev package" ;;
"") say "FAIL no Depends" ;;
*) say "ok   Depends: runtime libraries only" ;;
esac

dpkg-deb -x "$deb" "$scratch/root"
exe=$scratch/root/usr/bin/tavrolin
mkdir "$scratch/empty"
cd "$scratch/empty" || exit 1
run() {
    if env -u TAVROLIN_DATA -u TAVROLIN_DATA_ONLY -u TAVROLIN_SITE HOME="$scratch/empty" \
        XDG_CONFIG_HOME="$scratch/empty/.config" "$@" > out.txt 2> err.txt < "$scratch/answers"; then
        say "ok   $(basename "$1") ${*#"$1"}"
    else
        say "FAIL $(basename "$1") ${*#"$1"}: $(head -3 err.txt)"
    fi
}
printf '2026.1223 3 1 y 5\n' > "$scratch/answers"
run "$exe" tonight --site 52.37,4.89
run "$exe" chart 2P -o x.svg
[ -s x.svg ] && say "ok   the chart is written" || say "FAIL no chart"
run "$exe"
[ -s COMETOUT.TXT ] && say "ok   the classic report is written" || say "FAIL no COMETOUT.TXT"
run "$scratch/root/usr/bin/cometels2dat" --help
if man -l "$scratch/root/usr/share/man/man1/tavrolin.1.gz" 2>/dev/null | grep -q "EXIT STATUS"; then
    say "ok   man tavrolin renders"
else
    say "FAIL man tavrolin does not render"
fi

if [ -s "$scratch/root/usr/share/bash-completion/completions/tavrolin" ]; then
    say "ok   the bash completion is in place"
else
    say "FAIL no bash completion"
fi

# The libraries the program loads, and the packages they come from.
for lib in $(ldd "$exe" | awk '/=>/ { print $3 }'); do
    pkg=$(dpkg -S "$(realpath "$lib")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$pkg" ] || pkg=$(dpkg -S "$lib" 2>/dev/null | head -1 | cut -d: -f1)
    echo "     $lib ($pkg)"
    case "$pkg" in
    *-dev) say "FAIL $lib comes from $pkg" ;;
    esac
done
echo "$fails failed"
[ $fails = 0 ]

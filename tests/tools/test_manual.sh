#!/bin/bash
# The manual page covers the program's commands: a section naming every subcommand that
# `tavrolin --help` lists, and in it every long option of their --help (--help and --output,
# written -o in the manual, aside) for the commands checked here.
#   $1 the manual page (man/tavrolin.1)   $2 the tavrolin program
set -u
page=$1 exe=$2
fail=0
subs=$(TAVROLIN_THREADS=1 "$exe" --help | awk '/^Subcommands:/{on=1; next} on && /^  [a-z]/{print $1}')
[ -n "$subs" ] || { echo "no subcommands read from --help"; exit 1; }
for sub in $subs; do
    if ! grep -E '^\.SH ' "$page" | grep -qi "\\b$sub\\b"; then
        echo "no section of the manual names $sub"
        fail=1
    fi
done
for sub in chart season fit log advance; do
    for opt in $("$exe" "$sub" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        case $opt in --help | --output) continue ;; esac
        if ! grep -qF -- "$(printf '%s' "$opt" | sed 's/-/\\-/g')" "$page"; then
            echo "$sub $opt: not in the manual"
            fail=1
        fi
    done
done
exit $fail

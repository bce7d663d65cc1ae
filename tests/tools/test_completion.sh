#!/bin/bash
# The bash completion (completion/tavrolin.bash), sourced in a bash without any start-up file
# and called as bash calls it, for a table of command lines; then its table against the
# program: every option it lists for a subcommand that the program has is the program's (an
# option of the program that the table lacks is named, for the table to catch up, and lets the
# test pass).
#   test_completion.sh COMPLETION TAVROLIN
set -u
script=$1 exe=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/here" "$scratch/home/.config/tavrolin"
printf 'site = "home"\n[sites.home]\nsite = "52.37,4.89"\n[sites.lapalma]\nsite = "28.76,-17.88,2400"\n' \
    > "$scratch/home/.config/tavrolin/config.toml"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
cd "$scratch/here" || exit 1
touch COMET.DAT CometEls.txt my.icq

# A command line (the cursor at its end) -> the offers, sorted, one blank between them.
complete_line() {
    bash --norc --noprofile -c '
        source "$1"
        line=$2
        read -ra COMP_WORDS <<< "$line"
        [[ $line == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$line COMP_POINT=${#line}
        _tavrolin tavrolin "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//"
    ' _ "$script" "$1"
}

fails=0
check() {
    got=$(complete_line "$1")
    if [ "$got" = "$2" ]; then
        echo "ok   '$1' -> $got"
    else
        echo "FAIL '$1' -> '$got', wanted '$2'"
        fails=$((fails + 1))
    fi
}

check "tavrolin " "advance chart config ephem export fit import log season tonight"
check "tavrolin to" "tonight"
check "tavrolin --threads 4 e" "ephem export"
check "tavrolin --threads 4 ephem --st" "--step"
check "tavrolin tonight --tw" "--twilight"
check "tavrolin tonight --twilight " "astronomical civil nautical"
check "tavrolin tonight --twilight a" "astronomical"
check "tavrolin ephem 2P --format c" "csv"
check "tavrolin ephem 2P --format e" "ecsv"
check "tavrolin fit 2P --format " "csv json text"
check "tavrolin ephem 2P --format = j" "json"
check "tavrolin export --format " "celestia mpc stellarium xephem"
check "tavrolin chart 2P -o " "COMET.DAT CometEls.txt my.icq"
check "tavrolin tonight --elements C" "COMET.DAT CometEls.txt"
check "tavrolin fit 2P m" "my.icq"
check "tavrolin tonight --site " "home lapalma"
check "tavrolin tonight --site l" "lapalma"
check "tavrolin chart --dark --l" "--light-curve"
check "tavrolin tonight --date " ""
check "tavrolin --t" "--threads"
check "tavrolin chart 2P --paper " "a4 letter"

# The table against the program (-h and the options taken before the subcommand aside).
subs=$(sed -n 's/^_tavrolin_subcommands="\(.*\)"/\1/p' "$script")
help=$("$exe" --help)
for sub in $subs; do
    if ! printf '%s\n' "$help" | grep -q "^  $sub "; then
        echo "note the program has no subcommand $sub yet"
        continue
    fi
    subhelp=$("$exe" "$sub" --help)
    opts=$(sed -n "s/^ *\[$sub\]=\"\(.*\)\"/\1/p" "$script")
    for o in $opts; do
        [ "$o" = --threads ] && continue
        if printf '%s\n' "$subhelp" | grep -qE -- "(^|[ ,])$o([ ,=]|$)"; then :; else
            echo "FAIL the completion offers $o for $sub, which $sub does not have"
            fails=$((fails + 1))
        fi
    done
    for o in $(printf '%s\n' "$subhelp" | grep -oE -- '^ +(-[a-z],)?--[a-z-]+' | tr ',' ' '); do
        case " -h $opts " in *" $o "*) ;; *)
            echo "note $sub has $o, which the completion does not offer yet" ;;
        esac
    done
done
echo "$fails failed"
[ $fails = 0 ]

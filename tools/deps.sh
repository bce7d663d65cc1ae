#!/bin/sh
# Installs the Debian packages of tools/deps.txt that this machine lacks.
#
#   tools/deps.sh [GROUP...]      the groups of tools/deps.txt (default: build test)
#   tools/deps.sh --list GROUP... prints the packages of the groups, one a line
#
# Each package is checked with dpkg-query; when all are installed nothing is run and no
# network is needed. What is missing is installed with apt-get (after apt-get update) when
# running as root, or through `sudo -n` when that works without a password; otherwise the one
# apt-get line to run is printed and the status is 1. On a machine without dpkg (not
# Debian-like) the list of what to provide is printed and the status is 0, so that the build
# goes on and says itself what it cannot find.
#
# TAVROLIN_DEPS_LIST names another list (the tests use it).
set -eu

list=${TAVROLIN_DEPS_LIST:-$(dirname "$0")/deps.txt}
mode=install
if [ "${1:-}" = "--list" ]; then
    mode=list
    shift
fi
[ $# -gt 0 ] || set -- build test

if [ ! -r "$list" ]; then
    echo "deps: cannot read the package list $list" >&2
    exit 1
fi

# The packages of the groups asked for, each once, in the list's order.
pkgs=$(awk -v want=" $* " '
    { sub(/#.*/, "") }
    /^[ \t]*\[[^]]*\]/ { g = $0; sub(/^[ \t]*\[/, "", g); sub(/\].*/, "", g)
                         if (!(g in known)) { known[g] = 1; groups = groups " " g }
                         on = index(want, " " g " ") > 0; next }
    on && NF { for (i = 1; i <= NF; i++) if (!seen[$i]++) print $i }
    END { print "#groups" groups }
' "$list")
groups=$(printf '%s\n' "$pkgs" | sed -n 's/^#groups //p')
pkgs=$(printf '%s\n' "$pkgs" | grep -v '^#groups' || true)
for g in "$@"; do
    case " $groups " in
    *" $g "*) ;;
    *) echo "deps: no group '$g' in $list (it has: $groups)" >&2; exit 2 ;;
    esac
done

if [ "$mode" = list ]; then
    printf '%s\n' $pkgs
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "deps: not a Debian-like machine (no dpkg-query or apt-get); provide these, under your" \
         "system's names:" $pkgs >&2
    exit 0
fi

# dpkg-query names only the packages it knows; the rest are missing too.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $pkgs 2>/dev/null |
            awk '$2 == "installed" { print $1 }' | sed 's/:.*//')
missing=
for p in $pkgs; do
    case "
$installed
" in
    *"
$p
"*) ;;
    *) missing="$missing $p" ;;
    esac
done
[ -n "$missing" ] || exit 0

line="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" = 0 ]; then
    run=
elif command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1; then
    run="sudo -n"
else
    echo "deps: missing Debian packages:$missing" >&2
    echo "deps: install them with: sudo $line" >&2
    exit 1
fi
echo "deps: installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -qq </dev/null
# shellcheck disable=SC2086
$run $line </dev/null

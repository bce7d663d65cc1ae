#!/bin/sh
# tools/deps.sh on a list of one installed package and one that no machine has, with apt-get,
# sudo and id replaced by stand-ins that record their calls: nothing is installed for real.
set -u
deps=$1
readme=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fails=0

installed=dpkg   # on every Debian-like machine
cat > "$scratch/list" <<LIST
[build]
$installed
tavrolin-no-such-package   # missing
[test]
$installed
LIST

# Stand-ins: apt-get and sudo write their arguments to calls; id says who we are ($ID_U);
# sudo -n works when $SUDO_OK is 1.
mkdir "$scratch/bin"
cat > "$scratch/bin/apt-get" <<'S'
#!/bin/sh
echo "apt-get $*" >> "$CALLS"
S
cat > "$scratch/bin/sudo" <<'S'
#!/bin/sh
[ "$SUDO_OK" = 1 ] || exit 1
[ "$1" = -n ] && shift
[ "$1" = true ] && exit 0
echo "sudo" >> "$CALLS"
exec "$@"
S
cat > "$scratch/bin/id" <<'S'
#!/bin/sh
echo "$ID_U"
S
chmod +x "$scratch/bin/"*

# A PATH without dpkg-query and apt-get: the tools the script uses, and nothing more.
mkdir "$scratch/nodpkg"
for t in sh awk sed grep dirname id; do
    ln -s "$(command -v $t)" "$scratch/nodpkg/$t"
done

# name | groups | uid | sudo works | PATH | status | calls wanted (a pattern) | stderr pattern
check() {
    name=$1 groups=$2 uid=$3 sudo=$4 path=$5 want_rc=$6 want_calls=$7 want_err=$8
    : > "$scratch/calls"
    rc=0
    # shellcheck disable=SC2086
    env PATH="$path" CALLS="$scratch/calls" ID_U="$uid" SUDO_OK="$sudo" \
        TAVROLIN_DEPS_LIST="$scratch/list" sh "$deps" $groups 2> "$scratch/err" || rc=$?
    calls=$(tr '\n' ';' < "$scratch/calls")
    err=$(tr '\n' ' ' < "$scratch/err")
    ok=1
    [ "$rc" = "$want_rc" ] || ok=0
    case "$calls" in $want_calls) ;; *) ok=0 ;; esac
    case "$err" in $want_err) ;; *) ok=0 ;; esac
    if [ $ok = 1 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: status $rc (want $want_rc), calls '$calls', stderr '$err'"
        fails=$((fails + 1))
    fi
}

stub="$scratch/bin:$PATH"
check "all installed: nothing run"  test  0    0 "$stub" 0 "" ""
check "root installs the missing"   build 0    0 "$stub" 0 \
    "apt-get update -qq;apt-get install -y --no-install-recommends tavrolin-no-such-package;" \
    "deps: installing: tavrolin-no-such-package*"
check "sudo -n when it works"       build 1000 1 "$stub" 0 \
    "sudo;apt-get update -qq;sudo;apt-get install -y --no-install-recommends tavrolin-no-such-package;" "*"
check "else the one line, status 1" build 1000 0 "$stub" 1 "" \
    "*sudo apt-get install -y --no-install-recommends tavrolin-no-such-package *"
check "not Debian-like: list, go on" build 0   0 "$scratch/nodpkg" 0 "" \
    "*not a Debian-like machine*$installed tavrolin-no-such-package*"
check "an unknown group: status 2"  nosuch 0   0 "$stub" 2 "" "*no group 'nosuch'*build test*"

# The real list: every group reads, and the default asks for build and test.
for g in build test bench data ci; do
    n=$(TAVROLIN_DEPS_LIST= sh "$deps" --list $g | wc -l)
    if [ "$n" -gt 0 ]; then echo "ok   group $g: $n packages"; else echo "FAIL group $g empty"; fails=$((fails + 1)); fi
done

# The README names every package of the list.
if [ -n "$readme" ]; then
    for p in $(TAVROLIN_DEPS_LIST= sh "$deps" --list build test bench data ci); do
        grep -q -- "[ ,]$p[,;]\{0,1\}\( \|$\)" "$readme" ||
            { echo "FAIL the README does not name $p"; fails=$((fails + 1)); }
    done
    echo "ok   the README names the list's packages"
fi

[ $fails = 0 ]
